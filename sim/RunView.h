/// \brief What a run needs of its surroundings: the field texts, the progress, points,
/// readouts and axes. The window, the command-line tool and the tests implement it.
#pragma once

#include <cstdint>

#include "RunParameters.h"

namespace swaylab {

/// One step that lies on the section.
struct TSectionStep {
  std::int64_t StepIndex = 0;
  double SectionTime = 0;
  double Theta = 0;  // as integrated
  double Omega = 0;
  double ThetaPlot = 0;  // reduced angle
  std::int32_t PixelX = 0;
  std::int32_t PixelY = 0;
};

class TRunView : public TParameterSource {
 public:
  /// Draws the axes, ticks and labels (before the first step and after the last).
  virtual void DrawAxes(double verticalScale) = 0;
  /// Sets the progress range (0..100 for every run).
  virtual void SetProgressRange(int minimum, int maximum) = 0;
  /// Called with the progress value whenever it may have changed, and at least every
  /// ProgressHeartbeat() steps when that is positive.
  virtual void SetProgress(int position) = 0;
  virtual std::int64_t ProgressHeartbeat() const { return 0; }
  /// Asked right after every SetProgress: true ends the run at this step, leaving everything
  /// as it is (the axes are not drawn again).
  virtual bool StopRequested() const { return false; }
  /// Fills the square of a section point with the black brush.
  virtual void PlotPoint(std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize) = 0;
  /// Shows time, angular velocity and angle of a section step, in that order.
  virtual void ShowReadouts(const TSectionStep& step) = 0;
};

}  // namespace swaylab
