/// \brief Computes a basin of attraction on threads of lanes of the equation's engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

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

/// One process's part of the grid: the starts Index, Index + Of, Index + 2 Of, ...
struct TGridShare {
  int Index = 0;
  int Of = 1;
  /// The number of starts of a grid of `count` that are this share's.
  std::int64_t StartsOf(std::int64_t count) const {
    return count > Index ? (count - Index - 1) / Of + 1 : 0;
  }
};

/// A share computed, before its attractors are matched with the other shares' and numbered.
struct TBasinShare {
  /// For the share's starts in order: its attractor's number in `Attractors`, or kUnresolved.
  std::vector<std::int16_t> Found;
  std::vector<TAttractorCatalogue::TEntry> Attractors;
  std::int64_t Periods = 0;
  bool Complete = false;
};

/// Runs the share's starts as ComputeBasin runs the whole grid (CheckBasinSettings first);
/// watch.Ended and watch.Waiting count the share's starts, named by their index in the grid.
TBasinShare ComputeBasinShare(const TBasinSettings& settings, TGridShare share, int threads,
                              const TBasinWatch& watch = {});

/// The basin of the grid from every share of it, shares[i] being share i of shares.size():
/// the same labels and attractors as ComputeBasin's, whatever the number of shares.
TBasin JoinBasinShares(const TBasinSettings& settings, const std::vector<TBasinShare>& shares);

}  // namespace swaylab
