#include "ThreadedSweep.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace swaylab {

TThreadedSweep::TThreadedSweep(std::size_t count, int threads, TRunOne run)
    : count_(count),
      aheadLimit_(4 * static_cast<std::size_t>(threads < 1 ? 1 : threads)),
      run_(std::move(run)) {
  const std::size_t workers = std::min<std::size_t>(count, threads < 1 ? 1 : threads);
  for (std::size_t i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this](std::stop_token stop) { Work(stop); });
    } catch (const std::system_error&) {
      // The system gives no more threads: the ones running do the work.
      if (workers_.empty()) throw;
      break;
    }
  }
}

TThreadedSweep::~TThreadedSweep() {
  RequestStop();
  for (std::jthread& worker : workers_) worker.join();
}

void TThreadedSweep::RequestStop() {
  // A worker waiting for room wakes at its stop request; one running a value stops it.
  for (std::jthread& worker : workers_) worker.request_stop();
}

TValueResult TThreadedSweep::RunGuarded(std::size_t value, std::stop_token stop) {
  try {
    return run_(value, stop);
  } catch (const std::exception& error) {
    // Out of memory, a thread that could not start, ...: the value's fault, not the end of
    // the program.
    TValueResult result;
    result.Fault = error.what();
    return result;
  } catch (...) {
    TValueResult result;
    result.Fault = "an unknown error";
    return result;
  }
}

void TThreadedSweep::Work(std::stop_token stop) {
  for (;;) {
    std::size_t index;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, stop, [this] {
        return nextToStart_ >= count_ || nextToStart_ < nextToHand_ + aheadLimit_;
      });
      if (stop.stop_requested() || nextToStart_ >= count_) return;
      index = nextToStart_++;
      if (results_.size() < nextToStart_ - nextToHand_) results_.resize(nextToStart_ - nextToHand_);
    }
    TValueResult result = RunGuarded(index, stop);
    {
      const std::lock_guard lock(mutex_);
      results_[index - nextToHand_] = std::move(result);
    }
    changed_.notify_all();
  }
}

std::optional<TValueResult> TThreadedSweep::Next(std::stop_token interrupt) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait(lock, interrupt,
                     [this] { return !results_.empty() && results_.front().has_value(); }))
    return std::nullopt;
  TValueResult result = std::move(*results_.front());
  results_.pop_front();
  ++nextToHand_;
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace swaylab
