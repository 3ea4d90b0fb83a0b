#include <cstdio>
#include <memory>
#include <stdexcept>

#include "MpiLauncher.h"
#include "MpiModule.h"
#include "SweepTool.h"
#include "runtime/Interruption.h"
#include "runtime/NumberText.h"
#include "runtime/StandardDescriptors.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  // Before MPI or any worker starts a thread: they all inherit the blocked signals.
  swaylab::WatchInterruptions();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  std::unique_ptr<swaylab::TSweepTransport> transport;
  // Under mpirun or srun the processes share the values through the MPI module; started
  // alone, it runs alone. Without the module every process would write every row: refused.
  if (swaylab::StartedByMpiLauncher()) {
    try {
      transport = swaylab::LoadMpiTransport(argc, argv);
    } catch (const std::runtime_error& error) {
      std::fprintf(stderr, "swaylab-sweep: %s\n", error.what());
      return 2;
    }
  }
  if (!transport) transport = std::make_unique<swaylab::TSweepTransport>();
  return swaylab::RunSweepTool(argc, argv, stdout, stderr, *transport);
}
