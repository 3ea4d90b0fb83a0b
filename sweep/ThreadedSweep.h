/// \brief Runs a sweep's values on several threads and hands their results back in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "SweepValues.h"

namespace swaylab {

/// Worker threads take the values 0, 1, ... count - 1 in order, alone or in groups of
/// consecutive values, and run them; Next() hands the results back in that same order (TryNext()
/// too, without waiting), so the
/// output never depends on the number of threads or the size of the groups. Workers run at
/// most a few values ahead of the one handed back last, which bounds the memory the results
/// take whatever the count. No more threads start than there are values (or groups). A value
/// whose run throws anything gets the exception's text as its fault (every value of its group
/// does). Destroying the sweep stops the workers, and asks the values they are running to stop.
class TThreadedSweep {
 public:
  /// Runs one value; the token asks a long value to stop early (when the sweep is destroyed).
  using TRunOne = std::function<TValueResult(std::size_t value, std::stop_token stop)>;
  /// Runs the values first .. first + count - 1 together and delivers the result of each (by
  /// its index among all the values) as soon as it is ready.
  using TRunGroup = std::function<void(std::size_t first, std::size_t count, std::stop_token stop,
                                       const TValueDelivery& deliver)>;

  /// One value at a time.
  TThreadedSweep(std::size_t count, int threads, TRunOne run);
  /// Up to `width` consecutive values at a time: fewer when there are few values, so that
  /// every thread gets a share of them. With a `unit`, which divides `count`, the values go in
  /// whole units of that many (`width` counts units).
  TThreadedSweep(std::size_t count, int threads, int width, TRunGroup run, std::size_t unit = 1);
  ~TThreadedSweep();
  TThreadedSweep(const TThreadedSweep&) = delete;
  TThreadedSweep& operator=(const TThreadedSweep&) = delete;

  /// The result of the next value in order; waits until it is ready, or until `interrupt`
  /// asks to stop (nothing then). `whileWaiting`, when given, is called on this thread every
  /// kWaitingInterval of the wait (to show progress, for instance).
  std::optional<TValueResult> Next(std::stop_token interrupt = {},
                                   const std::function<void()>& whileWaiting = {});
  static constexpr std::chrono::milliseconds kWaitingInterval{250};
  /// The result of the next value in order when it is ready, else nothing at once: for a
  /// thread that must not wait, such as a window's.
  std::optional<TValueResult> TryNext();
  /// Asks the workers to stop: the values running end early, no new one starts. Safe from
  /// any thread.
  void RequestStop();

 private:
  void Work(std::stop_token stop);
  void RunGuarded(std::size_t first, std::size_t count, std::stop_token stop);
  void Store(std::size_t value, TValueResult&& result);
  /// Whether the next value's result is ready; under the lock.
  bool NextReady() const { return !results_.empty() && results_.front().has_value(); }
  /// Hands the next value's result, which is ready, over: unlocks, and wakes the workers
  /// waiting for room.
  TValueResult TakeNext(std::unique_lock<std::mutex>& lock);

  const std::size_t count_;
  const std::size_t groupSize_;
  const std::size_t aheadLimit_;
  TRunGroup run_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<std::optional<TValueResult>> results_;  // values nextToHand_ onwards
  std::size_t nextToStart_ = 0;
  std::size_t nextToHand_ = 0;
  std::vector<std::jthread> workers_;  // last: they stop and join before the rest goes
};

}  // namespace swaylab
