/// \brief How the processes of a tool agree to start its job, or end together before any work.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "ProcessTransport.h"
#include "cmdline/CommandLine.h"

namespace swaylab {

/// True when every process was given the same arguments. Otherwise the first process says so and
/// every process should end with kExitUsage: processes given other arguments would do other
/// work under the same outputs' names.
bool SameArgumentsEverywhere(TProcessTransport& transport, int argc, const char* const* argv,
                             std::FILE* err, std::string_view tool);

/// Every process gives its own refusal (none: it agrees to start); all learn the first one's. The
/// first process tells it: a peer's by its name, its own with the usage when `ownIsUsage`, else
/// its message unless empty (an output that told its own problem). Returns the exit status to
/// end with, or nothing when every process agreed.
std::optional<int> RefusedStart(TProcessTransport& transport, std::optional<TRefusal> own,
                                bool ownIsUsage, std::FILE* err, const TToolDescription& tool);

}  // namespace swaylab
