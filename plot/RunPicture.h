/// \brief The run's drawing on a canvas: points and axes, as the run view asks for them.
#pragma once

#include <cstdint>

#include "Axes.h"
#include "SectionPoints.h"

namespace swaylab {

class TRunPicture {
 public:
  explicit TRunPicture(TCanvas& canvas) : canvas_(canvas) {}

  void DrawAxes(double verticalScale) { swaylab::DrawAxes(canvas_, verticalScale); }

  /// The run sets the brush to black at every step; a point always fills black.
  void PlotPoint(std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize) {
    canvas_.SetBrushColor(clBlack);
    swaylab::PlotPoint(canvas_, pixelX, pixelY, pixelSize);
  }

 private:
  TCanvas& canvas_;
};

}  // namespace swaylab
