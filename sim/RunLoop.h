/// \brief The loop of a run over any stepper: progress, pixel mapping and the section test at
/// every step.
#pragma once

#include <cstdint>
#include <stop_token>
#include <utility>

#include "PendulumStepper.h"
#include "PhaseSection.h"
#include "ProgressTracker.h"
#include "RunMeasures.h"
#include "RunObserver.h"
#include "RunParameters.h"
#include "RunPendulum.h"
#include "SectionTest.h"
#include "StepTail.h"

namespace swaylab {

/// What the loop hands a measurer: nothing, at no cost. A tap may also end the loop right
/// after a section step; these never do, and the test compiles away.
struct TNoTap {
  void OnStep(double) {}
  void OnSectionStep(const TSectionStep&, double) {}
  static constexpr bool PausesAfterSectionStep() { return false; }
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
  static constexpr bool PausesAfterSectionStep() { return false; }

 private:
  TRunMeasurer& measurer_;
};

/// Steps from point.NextStep to lastStep (within the stretch) with either stepper
/// (TPendulumStepper or TRingPendulumStepper, whose values are the same bit for bit) and either
/// section test; false when the stop token ended it. A stop is looked at only where the
/// progress is reported, never per step, and ends the run once that step is complete (its
/// section test and report included), so that a run continued from there gives the rows of
/// one longer run. A tap that pauses after a section step ends the run there the same way. The
/// progress counts the stretch, from 0 at its first step to 100 at its last. The point and the
/// stretch's progress are left after the last step made; at a fault the point is left as it
/// was, but for the fault's step.
///
/// This is the one loop of a run's steps: the run, its continuation and the motion window's
/// pieces instantiate it, each with its own stepper, section test and tap, so that each
/// instantiation is one whole loop with everything inlined.
template <class Stepper, class Section, class Tap = TNoTap>
bool RunSteps(const TRunParameters& params, const Section& section, Stepper& stepper,
              TRunObserver& observer, std::stop_token stop, TRunPoint& point, TRunStretch& stretch,
              std::int64_t lastStep, Tap tap = {}) {
  const TPendulumState& state = stepper.State();
  TStepTail tail(params.VerticalScale, point.NextSectionTest);
  const std::int64_t first = stretch.First;
  TProgressTracker progress = stretch.Progress;
  double sectionTime = point.SectionTime;
  bool stopped = false;
  std::int64_t i = point.NextStep;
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
      const bool onSection = tail.Finish(
          i, state, previousPhase,
          [&sectionTime] { return sectionTime = TickSectionClock(sectionTime); }, section,
          [&](const TSectionStep& step) {
            tap.OnSectionStep(step, state.DrivePhase);
            observer.OnSectionStep(step);
          });
      if (tap.PausesAfterSectionStep() && onSection) lastStep = i;
    }
  } catch (const ERuntimeError&) {
    point.FaultStep = i;
    throw;
  }
  point = {state, sectionTime, lastStep + 1, tail.NextSectionTest(), -1};
  stretch.Progress = progress;
  return !stopped;
}

/// RunSteps over the stretch from point.NextStep to lastStep.
template <class Stepper, class Section, class Tap = TNoTap>
bool RunSteps(const TRunParameters& params, const Section& section, Stepper& stepper,
              TRunObserver& observer, std::stop_token stop, TRunPoint& point, std::int64_t lastStep,
              Tap tap = {}) {
  TRunStretch stretch = MakeStretch(point.NextStep, lastStep, observer);
  return RunSteps(params, section, stepper, observer, std::move(stop), point, stretch, lastStep,
                  tap);
}

/// The stepper of a run: RunPendulum picks one by the run's length and the processors; tests
/// pick one themselves, to run the second thread's stepper on short runs.
enum class TStepperChoice { OneThread, DriveThread };

/// The stepper that a run of these parameters takes: the second thread only for a long run
/// that may take one, on a machine with two processors or more.
TStepperChoice ChooseStepper(const TRunParameters& params, TDriveThread driveThread);

/// Steps from `point` to lastStep with the stepper and section given, under the program's x87
/// control word, leaving `point` and the stretch's progress where the run ended (see RunSteps).
TRunEnding RunStepsWith(TStepperChoice stepper, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        TRunStretch& stretch, std::int64_t lastStep,
                        TRunMeasurer* measurer = nullptr);

/// RunStepsWith over the stretch from `point` to lastStep.
TRunEnding RunStepsWith(TStepperChoice stepper, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        std::int64_t lastStep, TRunMeasurer* measurer = nullptr);

/// RunPendulum with the stepper given.
TRunEnding RunPendulumWith(TStepperChoice stepper, const TRunParameters& params,
                           TRunObserver& observer, std::stop_token stop = {});

}  // namespace swaylab
