/// \brief A sweep computed beside a thread that must not wait (a window's): the engine runs the
/// values on worker threads, and that thread takes their results, in order, as they are ready.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

#include "SweepProgress.h"
#include "ThreadedSweep.h"

namespace swaylab {

/// What differs between the computations that drain an engine: the engine and where the
/// results go.
struct TDrainedParts {
  /// The values to keep: the computation is complete once Done() says this many.
  std::size_t Count = 0;
  /// Starts the engine on the values; each value adds its progress to `progress`.
  std::function<std::unique_ptr<TThreadedSweep>(TSweepProgress* progress)> Start;
  /// Keeps the next value's result, in order.
  std::function<void(TValueResult&& result)> Add;
  /// The values kept so far.
  std::function<std::size_t()> Done;
};

/// Lives on one thread, which owns the results: the workers only run values, and Drain() keeps
/// the results they have finished, so that the results need no lock. The owner of the results
/// holds it after them, so that the workers have ended before the results go.
class TDrainedComputation {
 public:
  using TClock = std::chrono::steady_clock;

  /// Starts at once; ends at once when there is no value.
  explicit TDrainedComputation(TDrainedParts parts);
  TDrainedComputation(const TDrainedComputation&) = delete;
  TDrainedComputation& operator=(const TDrainedComputation&) = delete;

  /// Keeps the values finished since, in order, without waiting for any: until none is ready
  /// or `until` has come (after one value at least), so that many values finished at once are
  /// kept in slices. True when it stopped for the time, values being perhaps still ready.
  bool Drain(TClock::time_point until);
  /// Ends the computation: the values running stop, no new one starts, and every worker has
  /// ended when it returns. The values finished stay; a value that the stop cut short is not
  /// kept, nor any after it.
  void Stop();
  /// True once every value is kept, or the computation stopped.
  bool Ended() const { return ended_; }
  bool Stopped() const { return stopped_; }
  std::size_t Count() const { return parts_.Count; }
  /// The share of the whole work done, 0 to 1: the values kept and the progress of those
  /// running, steadier than the values kept while a group of values runs together.
  double Fraction() const;
  /// Seconds since the start, until the end.
  double Elapsed() const;

 private:
  /// Keeps a value's result; a value that a stop cut short ends the computation instead.
  void Keep(TValueResult&& result);
  void End();

  const TDrainedParts parts_;
  bool ended_ = false;
  bool stopped_ = false;
  const TClock::time_point started_;
  double endedAfter_ = 0;
  TSweepProgress progress_;  // fed by the workers
  // Last: destroying it stops the workers and waits for them, before the rest goes.
  std::unique_ptr<TThreadedSweep> engine_;
};

}  // namespace swaylab
