/// \brief swaylab-basins: the basins of attraction of a grid of starts, as a picture, labels
/// and a record with the attractors and the boundaries' diagnostics.
#pragma once

#include <cstdio>

#include "tools/mpi/ProcessTransport.h"

namespace swaylab {

/// Runs the tool: a summary of the attractors and diagnostics on `out`, errors, usage and
/// progress on `err`. Returns the exit status: 0 done; 1 a file that cannot be written; 2 bad
/// usage; 128 + the signal when stopped (no file is written then). Under MPI each process runs
/// its share of the starts and the first joins them and writes everything.
int RunBasinsTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                  TProcessTransport& transport);

}  // namespace swaylab
