/*
 * Workers claim indexes in order under the mutex, run their values unlocked and put each result in
 * the slot of its index; Next() empties the slots in order. Both sides wait on one condition
 * variable, since a filled slot may be what Next() needs and an emptied one gives a worker room.
 * With 2 threads, index 8 starts only once index 0 has been handed back.
 */
#include "ThreadedSweep.h"

namespace swaylab {

TThreadedSweep::TThreadedSweep(std::vector<int> values, int threads, TRunOne run)
    : values_(std::move(values)),
      aheadLimit_(4 * static_cast<std::size_t>(threads < 1 ? 1 : threads)),
      run_(std::move(run)),
      results_(values_.size()) {
  for (int i = 0; i < threads; ++i)
    workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
}

TThreadedSweep::~TThreadedSweep() {
  // A worker waiting for room wakes at its stop request; one running a value stops it.
  for (std::jthread& worker : workers_) worker.request_stop();
  for (std::jthread& worker : workers_) worker.join();
}

void TThreadedSweep::Work(std::stop_token stop) {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, stop, [this] {
        return nextToStart_ >= values_.size() || nextToStart_ < nextToHand_ + aheadLimit_;
      });
      if (stop.stop_requested() || nextToStart_ >= values_.size()) return;
      index = nextToStart_++;
    }
    TValueResult result = run_(values_[index], stop);
    {
      const std::lock_guard lock(mutex_);
      results_[index] = std::move(result);
    }
    changed_.notify_all();
  }
}

TValueResult TThreadedSweep::Next() {
  std::unique_lock lock(mutex_);
  // Needs a value not yet handed back and a worker to run it.
  changed_.wait(lock, [this] { return results_[nextToHand_].has_value(); });
  TValueResult result = std::move(*results_[nextToHand_]);
  results_[nextToHand_].reset();
  ++nextToHand_;
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace swaylab
