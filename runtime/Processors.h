/// \brief How many processors this process may run on.
#pragma once

namespace swaylab {

/// The processors in this process's affinity mask, at least 1.
int UsableProcessorCount();

}  // namespace swaylab
