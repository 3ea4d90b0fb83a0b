#include <memory>

#include "SweepTool.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/StandardDescriptors.h"
#ifdef SWAYLAB_WITH_MPI
#include "MpiTransport.h"
#endif

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  std::unique_ptr<swaylab::TSweepTransport> transport;
#ifdef SWAYLAB_WITH_MPI
  // Under mpirun or srun the processes share the values; started alone, it runs alone.
  if (swaylab::StartedByMpiLauncher())
    transport = std::make_unique<swaylab::TMpiTransport>(argc, argv);
#endif
  if (!transport) transport = std::make_unique<swaylab::TSweepTransport>();
  return swaylab::RunSweepTool(argc, argv, stdout, stderr, *transport);
}
