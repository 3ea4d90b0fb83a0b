/// \brief The Run command: reads the parameters, integrates the pendulum and reports every
/// section step.
#pragma once

#include "RunView.h"

namespace swaylab {

/// Whether the drive's cosines come from a second thread (the rows are the same either way).
enum class TDriveThread {
  Automatic,  // for a long run, when the process may use two processors or more
  Never,      // one thread: for runs that share the processors with others, as in a sweep
  Always,     // whatever the run's length and the processors (for tests)
};

/// How a run ended, when it did not end by a fault.
enum class TRunEnd { Completed, Stopped };

/// Runs one simulation. Conversion errors and floating-point faults propagate to the caller
/// at the point where they happen; whatever was reported to the view until then stays. A run
/// that the view stops returns Stopped at once.
TRunEnd RunSimulation(TRunView& view, TDriveThread driveThread = TDriveThread::Automatic);

/// The shortest run that takes a second thread under TDriveThread::Automatic.
inline constexpr std::int32_t kDriveThreadMinimumSteps = 1 << 17;

}  // namespace swaylab
