/// \brief How far a sweep's values have come together, counted from the runs' own progress, and
/// the time left that this tells.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace swaylab {

/// Percent points of all the values of a sweep: each value adds its run's progress (0 to 100)
/// as it goes, and the rest of its 100 when it ends, so that a view can show steady progress
/// while values of a lockstep group all finish at once. Fed from any thread.
class TSweepProgress {
 public:
  void Add(int points) { points_.fetch_add(points, std::memory_order_relaxed); }
  std::int64_t Points() const { return points_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::int64_t> points_{0};
};

/// The seconds left of a work of which `fraction` (0 to 1) took `elapsed` seconds, at the same
/// pace; nothing before the first percent (too early to tell) and once it is all done.
std::optional<double> SecondsLeft(double elapsed, double fraction);

/// Whole seconds as hours, minutes and seconds: "0:01:05".
std::string FormatDuration(double seconds);

}  // namespace swaylab
