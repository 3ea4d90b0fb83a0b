/// \brief Runs a sweep's values on several threads and hands their results back in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "SweepValues.h"

namespace swaylab {

/// Worker threads take the values in the order given and run them; Next() hands the results
/// back in that same order, so the output never depends on the number of threads. Workers run
/// at most a few values ahead of the one handed back last, which bounds the memory the results
/// take. Destroying the sweep stops the workers after the values they are running.
class TThreadedSweep {
 public:
  using TRunOne = std::function<TValueResult(int value)>;

  TThreadedSweep(std::vector<int> values, int threads, TRunOne run);
  ~TThreadedSweep();
  TThreadedSweep(const TThreadedSweep&) = delete;
  TThreadedSweep& operator=(const TThreadedSweep&) = delete;

  /// The result of the next value in order; waits until it is ready.
  TValueResult Next();

 private:
  void Work();

  const std::vector<int> values_;
  const std::size_t aheadLimit_;
  TRunOne run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<TValueResult>> results_;
  std::size_t nextToStart_ = 0;
  std::size_t nextToHand_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace swaylab
