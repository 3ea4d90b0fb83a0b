#include "RunSimulation.h"

#include <cmath>

#include "DriveRing.h"
#include "PendulumStepper.h"
#include "ProgressTracker.h"
#include "RingPendulumStepper.h"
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

/// The steps of a run with either stepper; false when the view stopped it.
template <class Stepper>
bool RunSteps(TRunView& view, const TRunParameters& params, Stepper& stepper) {
  const TPendulumState& state = stepper.State();
  const TSectionTest section(params);
  const TPixelFaultBounds pixelBounds(params.VerticalScale);
  TProgressTracker progress(params.TotalSteps, view.ProgressHeartbeat());
  double sectionTime = 0;
  std::int64_t nextSectionTest = params.SkippedSteps;
  for (std::int64_t i = 0; i <= params.TotalSteps; ++i) {
    stepper.Step();
    if (progress.ChangesAt(i)) {
      view.SetProgress(static_cast<int>(progress.Advance(i)));
      if (view.StopRequested()) [[unlikely]]
        return false;
    }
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
  return true;
}

bool UseDriveThread(const TRunParameters& params, TDriveThread driveThread) {
  switch (driveThread) {
    case TDriveThread::Never:
      return false;
    case TDriveThread::Always:
      return true;
    case TDriveThread::Automatic:
      break;
  }
  return params.TotalSteps >= kDriveThreadMinimumSteps && UsableProcessorCount() >= 2;
}

}  // namespace

TRunEnd RunSimulation(TRunView& view, TDriveThread driveThread) {
  const TRunParameters params = ReadRunParameters(view);
  view.DrawAxes(params.VerticalScale);
  view.SetProgressRange(0, 100);
  if (params.TotalSteps >= 0) {
    bool completed;
    if (UseDriveThread(params, driveThread)) {
      TRingPendulumStepper stepper(params, StartState(params),
                                   static_cast<std::int64_t>(params.TotalSteps) + 1);
      completed = RunSteps(view, params, stepper);
    } else {
      TPendulumStepper stepper(params, StartState(params));
      completed = RunSteps(view, params, stepper);
    }
    if (!completed) return TRunEnd::Stopped;
  }
  view.DrawAxes(params.VerticalScale);
  return TRunEnd::Completed;
}

}  // namespace swaylab
