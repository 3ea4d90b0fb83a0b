/// \brief Computes a basin of attraction on threads of lanes of the equation's engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>

#include "Basin.h"

namespace swaylab {

/// What a caller may watch while the basin is computed.
struct TBasinWatch {
  std::stop_token Stop;                            // stops every thread at its next period
  std::function<void(std::int64_t done)> Waiting;  // called now and then with the starts done
  /// Called on the worker threads as each start ends, with the number of its attractor in the
  /// order of finding (not yet the label's canonical number) or kUnresolved: what a window
  /// draws while the basin is computed. It must be quick and safe to call from any thread.
  std::function<void(std::int64_t start, int found)> Ended;
};

/// The lanes each thread advances together.
inline constexpr std::size_t kBasinLanes = 64;

/// Runs every start of the grid (CheckBasinSettings first) on `threads` threads of lanes and
/// numbers the attractors canonically: the labels are the same bytes on any number of
/// threads. A stopped computation has Complete false and labels only of the starts it ended.
TBasin ComputeBasin(const TBasinSettings& settings, int threads, const TBasinWatch& watch = {});

}  // namespace swaylab
