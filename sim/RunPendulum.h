/// \brief The numeric entry point: run parameters in, section steps and progress out.
#pragma once

#include <cstdint>
#include <stop_token>

#include "RunObserver.h"
#include "RunParameters.h"

namespace swaylab {

/// Whether a run may take the drive's cosines from a second thread (the rows are the same
/// either way).
enum class TDriveThread {
  Automatic,  // for a long run, when the process may use two processors or more
  Never,      // one thread: for runs that share the processors with others, as in a sweep
};

/// How a run ended, when it did not end by a fault.
enum class TRunEnd { Completed, Stopped };

/// Runs steps 0 to TotalSteps (none when it is negative) and reports every section step and
/// progress value to the observer. A floating-point fault propagates to the caller at the step
/// where it happens; what was reported until then stays. A stop request ends the run at the
/// next progress report, and the run returns Stopped. The run sets this thread's x87 control
/// word to the program's own for its duration.
TRunEnd RunPendulum(const TRunParameters& params, TRunObserver& observer, std::stop_token stop = {},
                    TDriveThread driveThread = TDriveThread::Automatic);

/// The shortest run that takes a second thread under TDriveThread::Automatic.
inline constexpr std::int32_t kDriveThreadMinimumSteps = 1 << 17;

}  // namespace swaylab
