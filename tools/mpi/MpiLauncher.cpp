/*
 * Looks for environment variables that MPI launchers set; one being present, even empty, is
 * enough.
 */
#include "MpiLauncher.h"

#include <cstdlib>
#include <initializer_list>

namespace swaylab {

bool StartedByMpiLauncher() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_SIZE", "PMI_RANK"})
    if (std::getenv(name) != nullptr) return true;
  return false;
}

}  // namespace swaylab
