/// \brief The options that swaylab answers on the command line without opening its window.
#pragma once

#include <cstdio>
#include <optional>

namespace swaylab {

/// Answers --help (or -h) with a short usage and --version with the version, on `out`, and
/// gives the exit status: 0, or 1 with the reason on `err` when `out` cannot be written. Gives
/// nothing when the window is to open (every other argument is left to Qt, which takes its own
/// such as -platform).
std::optional<int> AnswerStartOptions(int argc, const char* const* argv, std::FILE* out,
                                      std::FILE* err);

}  // namespace swaylab
