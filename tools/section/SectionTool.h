/// \brief The command-line section tool: runs the simulation and writes the section as CSV.
#pragma once

#include <cstdio>

namespace swaylab {

/// Runs the tool with the given arguments. Rows go to `out`, errors, usage and progress to
/// `err`. Returns the exit status: 0 done, 1 conversion error, floating-point fault or failed
/// write, 2 bad usage.
int RunSectionTool(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace swaylab
