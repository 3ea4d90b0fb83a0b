/// \brief A run advanced a few steps at a time, with the run's own states, section steps and
/// faults.
#pragma once

#include <cstdint>

#include "sim/PendulumStepper.h"
#include "sim/PhaseSection.h"
#include "sim/ProgressTracker.h"
#include "sim/RunLoop.h"
#include "sim/SectionStep.h"
#include "sim/SectionTest.h"

namespace swaylab {

/// The steps of one run as the Run command makes them, resumable: the same stepper from the
/// same start, the section clock as the same running sum, the same skipped steps, the same
/// section test, the pixel mapping with its faults and the progress value's 0 / 0. So the
/// state after step i is the run's state at step i bit for bit, the section steps are the
/// run's rows, and a fault comes at the run's step with the run's message.
class TSteppedRun {
 public:
  /// Does what the run does before its first step (the axes' arithmetic, which a huge
  /// vertical scale makes fail): a fault there is thrown here. `section` chooses the test of
  /// the section steps, as for the run.
  explicit TSteppedRun(const TRunParameters& params, TSectionKind section = TSectionKind::Cosine);

  struct TAdvance {
    std::int64_t Steps = 0;  // steps made by this call
    bool OnSection = false;  // the last of them lies on the section: see LastSection()
  };

  /// Makes up to `steps` steps. Returns early right after a section step, so that the caller
  /// sees each one, and at the run's end. A fault (ERuntimeError) is thrown at the step where
  /// the run meets it; the run then makes no more steps.
  TAdvance Advance(std::int64_t steps);

  const TRunParameters& Parameters() const { return params_; }
  /// The state after the last step made (the start before the first).
  const TPendulumState& State() const { return stepper_.State(); }
  /// Steps made so far: the last one made is step StepsDone() - 1.
  std::int64_t StepsDone() const { return done_; }
  /// Steps in the whole run: TotalSteps + 1 (steps 0 to TotalSteps), none for a negative count.
  std::int64_t StepCount() const { return stepCount_; }
  bool Finished() const { return done_ >= stepCount_; }
  bool Faulted() const { return faulted_; }
  /// The step at which the fault came (-1 without one).
  std::int64_t FaultStep() const { return faultStep_; }
  /// The simulated time of the state shown: steps made times the step size.
  double Time() const { return static_cast<double>(done_) * StepSize; }
  /// The newest section step, as the run reports it (valid once Advance said OnSection).
  const TSectionStep& LastSection() const { return lastSection_; }

 private:
  TRunParameters params_;
  TPendulumStepper stepper_;
  TSectionKind sectionKind_;
  TSectionTest section_;
  TPhaseSection phaseSection_;
  TProgressTracker progress_;
  TPixelFaultBounds pixelBounds_;  // the run's own: where a step off the section need not map
  std::int64_t stepCount_;
  std::int64_t done_ = 0;
  std::int64_t nextSectionTest_;
  double sectionTime_ = 0;
  bool faulted_ = false;
  std::int64_t faultStep_ = -1;
  TSectionStep lastSection_;
};

}  // namespace swaylab
