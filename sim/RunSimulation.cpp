#include "RunSimulation.h"

#include <cmath>

#include "PendulumStepper.h"
#include "ProgressTracker.h"
#include "SectionTest.h"
#include "plot/PixelMapping.h"

namespace swaylab {
namespace {

/// The pixel mapping is computed at every step, but only its faults matter where no point is
/// drawn: rounding fails only for a huge angle, angular velocity or scale. Inside these bounds
/// no rounding of the mapping can leave the 64-bit range, so it is skipped there.
class TPixelFaultBounds {
 public:
  explicit TPixelFaultBounds(double verticalScale) {
    const double scale = std::fabs(verticalScale);
    omegaLimit_ = 0x1p52;
    if (scale * 128.0 * omegaLimit_ > 0x1p60) omegaLimit_ = 0x1p60 / (scale * 128.0);
  }
  bool MappingCannotFail(double theta, double omega) const {
    return std::fabs(theta) < kThetaLimit && std::fabs(omega) < omegaLimit_;
  }

 private:
  static constexpr double kThetaLimit = 0x1p40;
  double omegaLimit_;
};

}  // namespace

void RunSimulation(TRunView& view) {
  const TRunParameters params = ReadRunParameters(view);
  view.DrawAxes(params.VerticalScale);
  view.SetProgressRange(0, 100);
  double sectionTime = 0;

  if (params.TotalSteps >= 0) {
    TPendulumStepper stepper(params, StartState(params));
    const TPendulumState& state = stepper.State();
    const TSectionTest section(params);
    const TPixelFaultBounds pixelBounds(params.VerticalScale);
    TProgressTracker progress(params.TotalSteps, view.ProgressHeartbeat());
    std::int64_t nextSectionTest = params.SkippedSteps;
    for (std::int64_t i = 0; i <= params.TotalSteps; ++i) {
      stepper.Step();
      if (progress.ChangesAt(i)) view.SetProgress(static_cast<int>(progress.Advance(i)));
      const bool mapped = !pixelBounds.MappingCannotFail(state.Theta, state.Omega);
      TPixelPosition pixel;
      if (mapped) pixel = MapToPixel(state.Theta, state.Omega, params.VerticalScale);
      // The section clock is its own running sum, rounded to double at every step.
      sectionTime = StoreDouble(sectionTime + static_cast<long double>(StepSize));
      // Steps below SkippedSteps are never tested, nor steps that certainly miss the section.
      if (i < nextSectionTest) continue;
      if (!section.IsSectionStep(sectionTime)) {
        nextSectionTest = i + 1 + section.StepsCertainlyOff(sectionTime);
        continue;
      }
      if (!mapped) pixel = MapToPixel(state.Theta, state.Omega, params.VerticalScale);
      view.PlotPoint(pixel.PixelX, pixel.PixelY, params.PixelSize);
      view.ShowReadouts(
          {i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY});
    }
  }
  view.DrawAxes(params.VerticalScale);
}

}  // namespace swaylab
