/// \brief The axes of the phase plane, their ticks and labels.
#pragma once

#include "plot/Canvas.h"

namespace swaylab {

/// Draws both axes with three ticks on each side of the origin, the tick labels and the axis
/// titles: red lines, labels in the canvas font on yellow boxes. Only the vertical positions
/// depend on the scale. A scale too large for the pixel arithmetic raises EInvalidOp.
void DrawAxes(TCanvas& canvas, double verticalScale);

}  // namespace swaylab
