/// \brief The numeric entry point: run parameters in, section steps and progress out.
#pragma once

#include <cstdint>
#include <stop_token>

#include "PendulumStepper.h"
#include "PhaseSection.h"
#include "RunEnding.h"
#include "RunMeasures.h"
#include "RunObserver.h"
#include "RunParameters.h"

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

/// Where a run stands between steps: the pendulum, the section clock and the next step's index.
/// A run starts at StartPoint(); a continued run starts where the one before it ended.
struct TRunPoint {
  TPendulumState State;
  double SectionTime = 0;
  std::int64_t NextStep = 0;
  /// The step whose fault ended the run (-1 without one); the rest stays as before that step.
  std::int64_t FaultStep = -1;
};

inline TRunPoint StartPoint(const TRunParameters& params) { return {StartState(params), 0, 0, -1}; }

/// Runs steps 0 to TotalSteps (none when it is negative) and reports every section step and
/// progress value to the observer; returns Completed or Stopped. A floating-point fault propagates
/// to the caller at the step where it happens; what was reported until then stays. A stop request
/// ends the run at the next progress report, and the run returns Stopped. The run sets this
/// thread's x87 control word to the program's own for its duration.
TRunEnding RunPendulum(const TRunParameters& params, TRunObserver& observer,
                       std::stop_token stop = {}, TRunOptions options = {});

/// A run that can go on: each Advance makes TotalSteps + 1 further steps from where the last
/// one ended (the first from the start), with the step index and the section clock going on,
/// so that a run advanced twice reports what one run of 2 * TotalSteps + 1 steps reports at
/// the same steps. A stopped run goes on from the step it stopped at; a run ended by a fault
/// cannot go on.
class TPendulumRun {
 public:
  explicit TPendulumRun(const TRunParameters& params, TRunOptions options = {});

  TRunEnding Advance(TRunObserver& observer, std::stop_token stop = {});
  /// The steps made so far.
  std::int64_t StepsMade() const { return point_.NextStep; }
  bool CanGoOn() const { return !faulted_; }
  /// The step at which a fault ended the run, -1 without one.
  std::int64_t FaultStep() const { return point_.FaultStep; }
  const TRunParameters& Parameters() const { return params_; }

 private:
  TRunParameters params_;
  TRunOptions options_;
  TRunPoint point_;
  bool faulted_ = false;
};

/// The shortest run that takes a second thread under TDriveThread::Automatic.
inline constexpr std::int32_t kDriveThreadMinimumSteps = 1 << 17;

}  // namespace swaylab
