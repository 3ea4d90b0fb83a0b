/// \brief swaylab-sweep: runs one parameter over a range of values and writes every value's
/// section as CSV, optionally with a bifurcation diagram.
#pragma once

#include <cstdio>

#include "tools/mpi/ProcessTransport.h"

namespace swaylab {

/// Runs the tool. Rank 0 of `transport` writes the rows to `out` and errors, usage and progress
/// to `err`; other ranks run their values and send them. Returns the exit status: 0 done;
/// 1 a value that did not convert or whose run faulted, or a picture or output that could not
/// be written; 2 bad usage.
int RunSweepTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 TProcessTransport& transport);

}  // namespace swaylab
