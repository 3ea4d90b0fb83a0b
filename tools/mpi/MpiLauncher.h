/// \brief Whether an MPI launcher started this process.
#pragma once

namespace swaylab {

/// True when the process was started by mpirun, mpiexec or srun (their environment says so).
bool StartedByMpiLauncher();

}  // namespace swaylab
