/*
 * Counts the set bits of the calling thread's affinity mask.
 */
#include "Processors.h"

#include <sched.h>

namespace swaylab {

int UsableProcessorCount() {
  cpu_set_t set;
  // Fails too when the kernel's mask outgrows cpu_set_t.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}

}  // namespace swaylab
