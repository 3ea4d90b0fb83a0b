#include <cstdio>
#include <memory>
#include <stdexcept>

#include "SweepTool.h"
#include "runtime/Interruption.h"
#include "runtime/NumberText.h"
#include "runtime/StandardDescriptors.h"
#include "tools/mpi/MpiModule.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  // Before MPI or any worker starts a thread: they all inherit the blocked signals.
  swaylab::WatchInterruptions();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  // Under mpirun or srun the processes share the values through the MPI module; started
  // alone, it runs alone.
  std::unique_ptr<swaylab::TProcessTransport> transport;
  try {
    transport = swaylab::StartProcessTransport(argc, argv, "swaylab-sweep");
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "swaylab-sweep: %s\n", error.what());
    return 2;
  }
  return swaylab::RunSweepTool(argc, argv, stdout, stderr, *transport);
}
