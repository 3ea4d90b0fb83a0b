/// \brief The loop of a run over any stepper: progress, pixel mapping and the section test at
/// every step.
#pragma once

#include <cmath>
#include <cstdint>
#include <stop_token>

#include "PendulumStepper.h"
#include "PixelMapping.h"
#include "ProgressTracker.h"
#include "RunObserver.h"
#include "RunParameters.h"
#include "RunPendulum.h"
#include "SectionTest.h"
#include "platform/runtime/X87Math.h"

namespace swaylab {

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

/// Steps 0 to TotalSteps with either stepper (TPendulumStepper or TRingPendulumStepper, whose
/// values are the same bit for bit); false when the stop token ended it. A stop is looked at
/// only where the progress is reported, never per step.
template <class Stepper>
bool RunSteps(const TRunParameters& params, Stepper& stepper, TRunObserver& observer,
              std::stop_token stop) {
  const TPendulumState& state = stepper.State();
  const TSectionTest section(params);
  const TPixelFaultBounds pixelBounds(params.VerticalScale);
  TProgressTracker progress(params.TotalSteps, observer.ProgressHeartbeat());
  double sectionTime = 0;
  std::int64_t nextSectionTest = params.SkippedSteps;
  for (std::int64_t i = 0; i <= params.TotalSteps; ++i) {
    stepper.Step();
    if (progress.ChangesAt(i)) {
      observer.OnProgress(static_cast<int>(progress.Advance(i)));
      if (stop.stop_requested()) [[unlikely]]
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
    observer.OnSectionStep(
        {i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY});
  }
  return true;
}

/// The stepper of a run: RunPendulum picks one by the run's length and the processors; tests
/// pick one themselves, to run the second thread's stepper on short runs.
enum class TStepperChoice { OneThread, DriveThread };

/// RunPendulum with the stepper given.
TRunEnd RunPendulumWith(TStepperChoice stepper, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop = {});

}  // namespace swaylab
