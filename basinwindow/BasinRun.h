/// \brief A basin computed on worker threads while the window goes on: the starts as they end,
/// then the basin with its diagnostics.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>

#include "basins/Basin.h"
#include "basins/BasinRecord.h"
#include "tools/basins/BasinsOptions.h"

namespace swaylab {

/// What Found tells of a start that has not ended yet.
inline constexpr int kNotYet = -2;

class TBasinRun {
 public:
  /// Starts computing the options' basin on their threads.
  explicit TBasinRun(TBasinsOptions options);
  ~TBasinRun() { Finish(); }
  TBasinRun(const TBasinRun&) = delete;
  TBasinRun& operator=(const TBasinRun&) = delete;

  /// Asks the threads to stop at their next drive period; returns at once.
  void Stop() { stop_.request_stop(); }
  /// Stops the computation and waits for its threads: Ended is true after.
  void Finish();

  const TBasinsOptions& Options() const { return options_; }
  const TBasinSettings& Settings() const { return options_.Settings; }
  std::int64_t Count() const { return count_; }
  std::int64_t Done() const { return done_.load(std::memory_order_relaxed); }
  /// The starts done that settled on an attractor.
  std::int64_t Settled() const { return settled_.load(std::memory_order_relaxed); }
  /// The seconds since the start, until the end.
  double Elapsed() const;

  /// The number of the start's attractor in the order of finding, kUnresolved, or kNotYet.
  int Found(std::int64_t start) const {
    return found_[static_cast<std::size_t>(start)].load(std::memory_order_relaxed);
  }

  /// True once the threads are done: the members below are then set.
  bool Ended() const { return ended_.load(std::memory_order_acquire); }
  /// The basin with canonical labels; Complete false when stopped.
  const TBasin& Basin() const { return basin_; }
  /// The diagnostics of a complete basin.
  const TBasinDiagnostics& Diagnostics() const { return diagnostics_; }
  /// Why the basin could not be computed ("" when it was).
  const std::string& Error() const { return error_; }

 private:
  void Compute();

  TBasinsOptions options_;
  std::int64_t count_ = 0;
  std::unique_ptr<std::atomic<std::int16_t>[]> found_;
  std::atomic<std::int64_t> done_{0}, settled_{0};
  std::atomic<bool> ended_{false};
  std::chrono::steady_clock::time_point started_, finished_;
  TBasin basin_;
  TBasinDiagnostics diagnostics_;
  std::string error_;
  std::stop_source stop_;
  std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace swaylab
