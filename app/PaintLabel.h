/// \brief Painting a label of the design as the window shows it.
#pragma once

#include <QFont>

#include "WindowDesign.h"

class QPainter;

namespace swaylab {

/// Paints the label's lines in `font` from its box's top, `top` pixels above the box's own top
/// (0 in the design's pixels), and cuts what lies below its box.
void PaintLabel(QPainter& painter, const TDesignLabel& label, const QFont& font, int top = 0);

}  // namespace swaylab
