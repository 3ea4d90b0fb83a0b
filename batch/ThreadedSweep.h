/// \brief Runs a sweep's values on several threads and hands their results back in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "SweepValues.h"

namespace swaylab {

/// Worker threads take the values in the order given and run them; Next() hands the results
/// back in that same order, so the output never depends on the number of threads. Workers run
/// at most a few values ahead of the one handed back last, which bounds the memory the results
/// take. Destroying the sweep stops the workers, and asks the values they are running to stop.
class TThreadedSweep {
 public:
  /// Runs one value; the token asks a long value to stop early (when the sweep is destroyed).
  using TRunOne = std::function<TValueResult(int value, std::stop_token stop)>;

  TThreadedSweep(std::vector<int> values, int threads, TRunOne run);
  ~TThreadedSweep();
  TThreadedSweep(const TThreadedSweep&) = delete;
  TThreadedSweep& operator=(const TThreadedSweep&) = delete;

  /// The result of the next value in order; waits until it is ready.
  TValueResult Next();

 private:
  void Work(std::stop_token stop);

  const std::vector<int> values_;
  const std::size_t aheadLimit_;
  TRunOne run_;
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::vector<std::optional<TValueResult>> results_;
  std::size_t nextToStart_ = 0;
  std::size_t nextToHand_ = 0;
  std::vector<std::jthread> workers_;  // last: they stop and join before the rest goes
};

}  // namespace swaylab
