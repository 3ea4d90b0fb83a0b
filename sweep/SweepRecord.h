/// \brief The words of a sweep: the command that makes its rows, its record and its caption.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SweepSettings.h"
#include "sim/RunMetadata.h"

namespace swaylab {

/// The program that writes a sweep's rows, whichever face computed them.
inline constexpr std::string_view kSweepToolName = "swaylab-sweep";

/// The arguments of swaylab-sweep (without the program's name) that make the same rows, every
/// text with ".": the range, the fixed parameters in reading order, then the options.
std::vector<std::string> SweepArguments(const TSweepSettings& settings);

/// How the sweep's rows were made, and the command that makes them again in any locale.
TRunMetadata SweepRecord(const TSweepSettings& settings);

/// The fixed parameters that change the points, then the range: a diagram's caption.
std::string SweepCaption(const TSweepSettings& settings);

}  // namespace swaylab
