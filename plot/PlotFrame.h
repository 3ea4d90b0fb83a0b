/// \brief The plot's ground: the window's maroon client area and the yellow frame.
#pragma once

#include "plot/Canvas.h"

namespace swaylab {

/// The plot frame: left 13, top 24, width 756, height 617.
inline constexpr TRect kPlotFrame = Rect(13, 24, 13 + 756, 24 + 617);

/// The client area around the plot that a picture of a run shows: the frame, its margins and
/// the axes' labels, from the client area's top-left corner.
inline constexpr int kPlotPictureWidth = 782;
inline constexpr int kPlotPictureHeight = 660;

/// Paints the frame: yellow inside a thin black outline.
void PaintPlotFrame(TCanvas& canvas);

/// Paints the client area `area` maroon, then the frame.
void PaintPlotGround(TCanvas& canvas, const TRect& area);

}  // namespace swaylab
