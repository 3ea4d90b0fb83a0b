#include "ThreadedSweep.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

namespace swaylab {

namespace {

std::size_t AtLeastOne(int n) { return n < 1 ? 1 : static_cast<std::size_t>(n); }

/// The values a worker takes at a time: the width, or an equal share of all the values when
/// that is smaller, so that a short sweep still keeps every thread busy.
std::size_t GroupSize(std::size_t count, int threads, int width) {
  const std::size_t share = (count + AtLeastOne(threads) - 1) / AtLeastOne(threads);
  return std::max<std::size_t>(1, std::min(AtLeastOne(width), share));
}

}  // namespace

TThreadedSweep::TThreadedSweep(std::size_t count, int threads, TRunOne run)
    : TThreadedSweep(count, threads, 1,
                     [run = std::move(run)](std::size_t first, std::size_t, std::stop_token stop,
                                            const TValueDelivery& deliver) {
                       deliver(first, run(first, stop));
                     }) {}

TThreadedSweep::TThreadedSweep(std::size_t count, int threads, int width, TRunGroup run,
                               std::size_t unit)
    : count_(count),
      groupSize_(unit <= 1 ? GroupSize(count, threads, width)
                           : unit * GroupSize(count / unit, threads, width)),
      // Room for every thread's group and a few values more.
      aheadLimit_(AtLeastOne(threads) * (groupSize_ + 3)),
      run_(std::move(run)) {
  const std::size_t groups = (count + groupSize_ - 1) / groupSize_;
  const std::size_t workers = std::min(groups, AtLeastOne(threads));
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

void TThreadedSweep::Store(std::size_t value, TValueResult&& result) {
  {
    const std::lock_guard lock(mutex_);
    results_[value - nextToHand_] = std::move(result);
  }
  changed_.notify_all();
}

void TThreadedSweep::RunGuarded(std::size_t first, std::size_t count, std::stop_token stop) {
  std::vector<bool> delivered(count);
  std::string fault;
  try {
    run_(first, count, stop, [&](std::size_t value, TValueResult&& result) {
      if (value < first || value >= first + count || delivered[value - first]) return;
      delivered[value - first] = true;
      Store(value, std::move(result));
    });
    fault = "the value gave no result";
  } catch (const std::exception& error) {
    // Out of memory, a thread that could not start, ...: the values' fault, not the end of
    // the program.
    fault = error.what();
  } catch (...) {
    fault = "an unknown error";
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (delivered[k]) continue;
    TValueResult result;
    result.Fault = fault;
    Store(first + k, std::move(result));
  }
}

void TThreadedSweep::Work(std::stop_token stop) {
  for (;;) {
    std::size_t first, count;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, stop, [this] {
        return nextToStart_ >= count_ || nextToStart_ < nextToHand_ + aheadLimit_;
      });
      if (stop.stop_requested() || nextToStart_ >= count_) return;
      first = nextToStart_;
      count = std::min(groupSize_, count_ - first);
      nextToStart_ += count;
      if (results_.size() < nextToStart_ - nextToHand_) results_.resize(nextToStart_ - nextToHand_);
    }
    RunGuarded(first, count, stop);
  }
}

std::optional<TValueResult> TThreadedSweep::Next(std::stop_token interrupt,
                                                 const std::function<void()>& whileWaiting) {
  std::unique_lock lock(mutex_);
  const auto ready = [this] { return NextReady(); };
  if (whileWaiting) {
    while (!changed_.wait_for(lock, interrupt, kWaitingInterval, ready)) {
      if (interrupt.stop_requested()) return std::nullopt;
      // Unlocked: the workers may store their results meanwhile.
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  } else if (!changed_.wait(lock, interrupt, ready)) {
    return std::nullopt;
  }
  return TakeNext(lock);
}

std::optional<TValueResult> TThreadedSweep::TryNext() {
  std::unique_lock lock(mutex_);
  if (!NextReady()) return std::nullopt;
  return TakeNext(lock);
}

TValueResult TThreadedSweep::TakeNext(std::unique_lock<std::mutex>& lock) {
  TValueResult result = std::move(*results_.front());
  results_.pop_front();
  ++nextToHand_;
  lock.unlock();
  changed_.notify_all();
  return result;
}

}  // namespace swaylab
