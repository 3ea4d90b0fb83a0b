/// \brief The square that marks a section point.
#pragma once

#include <cstdint>

#include "plot/Canvas.h"

namespace swaylab {

/// Fills, with the canvas brush, the square of side 2 * pixelSize whose lower-right pixel is
/// (pixelX, pixelY); pixelSize 0 fills nothing. Points are not clipped to the plot frame.
void PlotPoint(TCanvas& canvas, std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize);

}  // namespace swaylab
