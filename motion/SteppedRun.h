/// \brief A run advanced a few steps at a time, with the run's own states, section steps and
/// faults.
#pragma once

#include <cstdint>
#include <optional>

#include "ode/Engine.h"
#include "ode/OdeStepper.h"
#include "sim/RunPendulum.h"
#include "sim/SectionStep.h"

namespace swaylab {

/// The steps of one run as the Run command makes them, resumable: a TPendulumRun advanced a
/// few steps at a time, pausing after each section step. So the state after step i is the
/// run's state at step i bit for bit, the section steps are the run's rows, and a fault comes
/// at the run's step with the run's message. It computes under this thread's floating-point
/// state, which the window program sets to its own at start.
///
/// With the pendulum's equation (TEngine::Ode) the steps counted are still the run's 0.0001 s
/// ones, so that the motion keeps its physical speed: Advance moves that clock on and takes
/// every equation step (TOdeStepper, RunOde's rows bit for bit) that ends by then; the state is
/// the equation's after its last step taken.
class TSteppedRun {
 public:
  /// Does what the run does before its first step (the axes' arithmetic, which a huge
  /// vertical scale makes fail): a fault there is thrown here. `section` chooses the test of
  /// the section steps, as for the run.
  /// With the equation, a drive that has no period throws EEngineError here.
  explicit TSteppedRun(const TRunParameters& params, TSectionKind section = TSectionKind::Cosine,
                       TEngineSettings engine = {});

  struct TAdvance {
    std::int64_t Steps = 0;  // steps made by this call
    bool OnSection = false;  // the last of them lies on the section: see LastSection()
  };

  /// Makes up to `steps` steps. Returns early right after a section step, so that the caller
  /// sees each one, and at the run's end. A fault (ERuntimeError) is thrown at the step where
  /// the run meets it; the run then makes no more steps.
  TAdvance Advance(std::int64_t steps);

  const TRunParameters& Parameters() const { return run_.Parameters(); }
  const TEngineSettings& Engine() const { return engine_; }
  /// The state after the last step made (the start before the first; after a fault, as the
  /// fault left it).
  const TPendulumState& State() const { return equation_ ? equationState_ : run_.State(); }
  /// Steps made so far: the last one made is step StepsDone() - 1 (after a fault, the faulting
  /// step counts when its pendulum step was complete).
  std::int64_t StepsDone() const { return equation_ ? ticks_ : run_.PendulumSteps(); }
  /// Steps in the whole run: TotalSteps + 1 (steps 0 to TotalSteps), none for a negative count.
  std::int64_t StepCount() const { return stepCount_; }
  bool Finished() const { return StepsDone() >= stepCount_; }
  bool Faulted() const { return equation_ ? equation_->Faulted() : !run_.CanGoOn(); }
  /// The step at which the fault came (-1 without one); with the equation, the first step of
  /// 0.0001 s that ends at or after the faulting equation step.
  std::int64_t FaultStep() const { return equation_ ? equationFaultStep_ : run_.FaultStep(); }
  /// The simulated time of the state shown: steps made times the step size.
  double Time() const { return static_cast<double>(StepsDone()) * StepSize; }
  /// The newest section step, as the run reports it (valid once Advance said OnSection).
  const TSectionStep& LastSection() const { return lastSection_; }

 private:
  TAdvance AdvanceEquation(std::int64_t steps);

  TPendulumRun run_;
  TEngineSettings engine_;
  std::int64_t stepCount_;
  TSectionStep lastSection_;
  // The equation's run, its clock in steps of 0.0001 s, and its state as TPendulumState.
  std::optional<TOdeStepper> equation_;
  std::int64_t ticks_ = 0;
  TPendulumState equationState_;
  std::int64_t equationFaultStep_ = -1;
};

}  // namespace swaylab
