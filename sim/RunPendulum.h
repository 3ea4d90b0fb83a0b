/// \brief The numeric entry point: run parameters in, section steps and progress out.
#pragma once

#include <cstdint>
#include <stop_token>

#include "PendulumStepper.h"
#include "PhaseSection.h"
#include "ProgressTracker.h"
#include "RunEnding.h"
#include "RunMeasures.h"
#include "RunObserver.h"
#include "RunParameters.h"
#include "SectionTest.h"

namespace swaylab {

/// Whether a run may take the drive's cosines from a second thread (the rows are the same
/// either way).
enum class TDriveThread {
  Automatic,  // for a long run, when the process may use two processors or more
  Never,      // one thread: for runs that share the processors with others, as in a sweep
};

/// How a run is carried out; the defaults are the program's own run.
struct TRunOptions {
  TDriveThread DriveThread = TDriveThread::Automatic;
  TSectionKind Section = TSectionKind::Cosine;
  /// Fed with every step and section step, for the run's Lyapunov exponents and period; the
  /// run's own numbers stay the same with or without it.
  TRunMeasurer* Measurer = nullptr;
};

/// Where a run stands between steps: the pendulum, the section clock, the next step's index and
/// the next step whose section test may pass. A run starts at StartPoint(); a continued run
/// starts where the one before it ended.
struct TRunPoint {
  TPendulumState State;
  double SectionTime = 0;
  std::int64_t NextStep = 0;
  std::int64_t NextSectionTest = 0;  // the steps before it are skipped or certainly off
  /// The step whose fault ended the run (-1 without one); the rest stays as before that step.
  std::int64_t FaultStep = -1;
};

inline TRunPoint StartPoint(const TRunParameters& params) {
  return {StartState(params), 0, 0, params.SkippedSteps, -1};
}

/// The steps over which a run's progress value goes from 0 (at First) to 100 (at Last): the
/// whole run, or the TotalSteps + 1 steps by which TPendulumRun goes on.
struct TRunStretch {
  std::int64_t First = 0;
  std::int64_t Last = -1;
  TProgressTracker Progress{0};
};

/// The stretch from `first` to `last`, with the observer's heartbeat.
inline TRunStretch MakeStretch(std::int64_t first, std::int64_t last,
                               const TRunObserver& observer) {
  return {first, last,
          TProgressTracker(static_cast<std::int32_t>(last - first), observer.ProgressHeartbeat())};
}

/// Runs steps 0 to TotalSteps (none when it is negative) and reports every section step and
/// progress value to the observer; returns Completed or Stopped. A floating-point fault propagates
/// to the caller at the step where it happens; what was reported until then stays. A stop request
/// ends the run at the next progress report, and the run returns Stopped. The run sets this
/// thread's x87 control word to the program's own for its duration.
TRunEnding RunPendulum(const TRunParameters& params, TRunObserver& observer,
                       std::stop_token stop = {}, TRunOptions options = {});

/// Whether TPendulumRun::AdvanceBy returns right after a section step.
enum class TRunPause { Never, AfterSectionStep };

/// A run that can go on. Advance makes TotalSteps + 1 further steps from where the last call
/// ended (the first from the start), with the step index and the section clock going on, so
/// that a run advanced twice reports what one run of 2 * TotalSteps + 1 steps reports at the
/// same steps; its progress counts those steps (a stretch). AdvanceBy makes any number of the
/// current stretch's steps, stopping early after a section step when asked; its progress counts
/// the stretch as Advance does, so that pieces of a stretch report what Advance reports. A
/// stopped run goes on from the step it stopped at; a run ended by a fault cannot go on.
class TPendulumRun {
 public:
  explicit TPendulumRun(const TRunParameters& params, TRunOptions options = {});

  /// A stretch of TotalSteps + 1 steps, under the program's x87 control word (see RunPendulum).
  TRunEnding Advance(TRunObserver& observer, std::stop_token stop = {});
  /// Up to `steps` steps of the current stretch (of a new one when the last is complete), with
  /// the one-thread stepper and under this thread's floating-point state, which must be the
  /// program's (InitFloatEnvironment): a caller that advances a few steps at a time, as the
  /// motion window does, pays for no control word. Returns the steps made. A fault is thrown
  /// at the step where the run meets it.
  std::int64_t AdvanceBy(TRunObserver& observer, std::int64_t steps,
                         TRunPause pause = TRunPause::Never);

  /// The steps made so far.
  std::int64_t StepsMade() const { return point_.NextStep; }
  /// The pendulum after the last step made; after a fault in AdvanceBy, as the fault left it.
  const TPendulumState& State() const { return stepper_.State(); }
  /// The steps whose pendulum step is complete: StepsMade(), but after a fault in AdvanceBy
  /// also the faulting step when the fault came after its pendulum step (in its progress,
  /// pixel mapping or section test).
  std::int64_t PendulumSteps() const { return faulted_ ? pendulumStepsAtFault_ : StepsMade(); }
  bool CanGoOn() const { return !faulted_; }
  /// The step at which a fault ended the run, -1 without one.
  std::int64_t FaultStep() const { return point_.FaultStep; }
  const TRunParameters& Parameters() const { return params_; }

 private:
  TRunParameters params_;
  TRunOptions options_;
  TRunPoint point_;
  TRunStretch stretch_;
  /// AdvanceBy's: the stepper as the last step left it, and the section tests.
  TPendulumStepper stepper_;
  TSectionTest cosineSection_;
  TPhaseSection phaseSection_;
  bool faulted_ = false;
  std::int64_t pendulumStepsAtFault_ = 0;
};

/// The shortest run that takes a second thread under TDriveThread::Automatic.
inline constexpr std::int32_t kDriveThreadMinimumSteps = 1 << 17;

}  // namespace swaylab
