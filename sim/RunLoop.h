/// \brief The loop of a run over any stepper: progress, pixel mapping and the section test at
/// every step.
#pragma once

#include <cmath>
#include <cstdint>
#include <stop_token>

#include "PendulumStepper.h"
#include "PhaseSection.h"
#include "PixelMapping.h"
#include "ProgressTracker.h"
#include "RunMeasures.h"
#include "RunObserver.h"
#include "RunParameters.h"
#include "RunPendulum.h"
#include "SectionTest.h"
#include "runtime/X87Math.h"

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

/// What the loop hands a measurer: nothing, at no cost.
struct TNoTap {
  void OnStep(double) {}
  void OnSectionStep(const TSectionStep&, double) {}
};

/// Every step's stored angle and every reported section step with its drive phase, for the
/// run's measures.
class TMeasurerTap {
 public:
  explicit TMeasurerTap(TRunMeasurer& measurer) : measurer_(measurer) {}
  void OnStep(double theta) { measurer_.OnStep(theta); }
  void OnSectionStep(const TSectionStep& step, double drivePhase) {
    measurer_.OnSectionStep(step, drivePhase);
  }

 private:
  TRunMeasurer& measurer_;
};

/// Steps from point.NextStep to lastStep with either stepper (TPendulumStepper or
/// TRingPendulumStepper, whose values are the same bit for bit) and either section test;
/// false when the stop token ended it. A stop is looked at only where the progress is
/// reported, never per step, and ends the run once that step is complete (its section test
/// and report included), so that a run continued from there gives the rows of one longer run.
/// The progress counts the steps of this call, from 0 at its first step to 100 at lastStep.
/// The point is left after the last step made; at a fault it is left as it was, but for the
/// fault's step.
template <class Stepper, class Section, class Tap = TNoTap>
bool RunSteps(const TRunParameters& params, const Section& section, Stepper& stepper,
              TRunObserver& observer, std::stop_token stop, TRunPoint& point, std::int64_t lastStep,
              Tap tap = {}) {
  const TPendulumState& state = stepper.State();
  const TPixelFaultBounds pixelBounds(params.VerticalScale);
  const std::int64_t first = point.NextStep;
  TProgressTracker progress(static_cast<std::int32_t>(lastStep - first),
                            observer.ProgressHeartbeat());
  double sectionTime = point.SectionTime;
  std::int64_t nextSectionTest = params.SkippedSteps;
  bool stopped = false;
  std::int64_t i = first;
  try {
    for (; i <= lastStep; ++i) {
      const double previousPhase = state.DrivePhase;
      stepper.Step();
      tap.OnStep(state.Theta);
      if (progress.ChangesAt(i - first)) {
        observer.OnProgress(static_cast<int>(progress.Advance(i - first)));
        if (stop.stop_requested()) [[unlikely]] {
          // This step is the last: the loop ends after it.
          stopped = true;
          lastStep = i;
        }
      }
      const bool mapped = !pixelBounds.MappingCannotFail(state.Theta, state.Omega);
      TPixelPosition pixel;
      if (mapped) pixel = MapToPixel(state.Theta, state.Omega, params.VerticalScale);
      // The section clock is its own running sum, rounded to double at every step.
      sectionTime = StoreDouble(sectionTime + static_cast<long double>(StepSize));
      // Steps below SkippedSteps are never tested, nor steps that certainly miss the section.
      if (i < nextSectionTest) continue;
      if (!section.IsSectionStep(sectionTime, previousPhase, state.DrivePhase)) {
        nextSectionTest = i + 1 + section.StepsCertainlyOff(sectionTime);
        continue;
      }
      if (!mapped) pixel = MapToPixel(state.Theta, state.Omega, params.VerticalScale);
      const TSectionStep step{
          i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY};
      tap.OnSectionStep(step, state.DrivePhase);
      observer.OnSectionStep(step);
    }
  } catch (const ERuntimeError&) {
    point.FaultStep = i;
    throw;
  }
  point = {state, sectionTime, lastStep + 1, -1};
  return !stopped;
}

/// The stepper of a run: RunPendulum picks one by the run's length and the processors; tests
/// pick one themselves, to run the second thread's stepper on short runs.
enum class TStepperChoice { OneThread, DriveThread };

/// Steps from `point` to lastStep with the stepper and section given, leaving `point` where
/// the run ended (see RunSteps).
TRunEnding RunStepsWith(TStepperChoice stepper, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        std::int64_t lastStep, TRunMeasurer* measurer = nullptr);

/// RunPendulum with the stepper given.
TRunEnding RunPendulumWith(TStepperChoice stepper, const TRunParameters& params,
                           TRunObserver& observer, std::stop_token stop = {});

}  // namespace swaylab
