/// \brief A bifurcation diagram computed off the window's thread: the sweep engine runs the
/// values on worker threads, and a collecting thread keeps each result as it comes, in order.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "DiagramResults.h"
#include "sweep/SweepEngine.h"

namespace swaylab {

/// The one place that starts the engine running a diagram's values: every value's run with
/// its measures, in lockstep groups on `threads` worker threads, results handed back in the
/// order of the values. Each value adds its progress to `progress` when it is given.
std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress = nullptr);

class TDiagramComputation {
 public:
  /// Starts at once. `results` holds the settings; `threads` from 1 (every usable processor
  /// when 0).
  TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads = 0);
  /// Stops and waits for every thread.
  ~TDiagramComputation();
  TDiagramComputation(const TDiagramComputation&) = delete;
  TDiagramComputation& operator=(const TDiagramComputation&) = delete;

  /// Ends the computation: the values running stop, no new one starts, and every thread has
  /// ended when it returns. The values kept until then stay; a value that the stop cut short
  /// is not kept.
  void Stop();
  /// True once every value is kept, or the computation stopped.
  bool Ended() const { return ended_.load(); }
  bool Stopped() const { return stopped_; }
  /// The values kept so far, without waiting for the lock.
  int Done() const { return done_.load(); }
  int Count() const { return count_; }
  /// The share of the whole work done, 0 to 1: the values kept and the progress of those
  /// running, steadier than Done() while a group of values runs together.
  double Fraction() const;
  /// Seconds since the start, until the end.
  double Elapsed() const;

  /// Calls `use` with the results, locked against the collecting thread meanwhile.
  template <class Use>
  decltype(auto) WithResults(Use&& use) const {
    const std::lock_guard lock(mutex_);
    return use(static_cast<const TDiagramResults&>(*results_));
  }

 private:
  void Collect(std::stop_token stop);

  mutable std::mutex mutex_;
  std::unique_ptr<TDiagramResults> results_;
  const int count_;
  std::atomic<int> done_{0};
  std::atomic<bool> ended_{false};
  std::atomic<double> endedAfter_{0};
  bool stopped_ = false;
  const std::chrono::steady_clock::time_point started_;
  TSweepProgress progress_;
  std::unique_ptr<TThreadedSweep> engine_;
  std::jthread collector_;  // last: it ends before the engine and the results go
};

}  // namespace swaylab
