/*
 * Runs one basin on a thread of its own and lets the window follow it through atomics. Compute
 * hands ComputeBasin a callback that stores each ended start in its slot and raises the counters.
 * Finish asks for a stop and joins, so the members outlive the thread that uses them.
 */
#include "BasinRun.h"

#include "basins/BasinComputation.h"

namespace swaylab {

TBasinRun::TBasinRun(TBasinsOptions options)
    : options_(std::move(options)),
      count_(static_cast<std::int64_t>(options_.Settings.Cells) * options_.Settings.Cells),
      found_(std::make_unique<std::atomic<std::int16_t>[]>(static_cast<std::size_t>(count_))),
      started_(std::chrono::steady_clock::now()) {
  // A slot left at zero would read as attractor 0, so the slots are filled before the thread
  // starts.
  for (std::int64_t k = 0; k < count_; ++k)
    found_[static_cast<std::size_t>(k)].store(kNotYet, std::memory_order_relaxed);
  thread_ = std::thread([this] { Compute(); });
}

void TBasinRun::Finish() {
  Stop();
  if (thread_.joinable()) thread_.join();
}

double TBasinRun::Elapsed() const {
  const auto until = Ended() ? finished_ : std::chrono::steady_clock::now();
  return std::chrono::duration<double>(until - started_).count();
}

void TBasinRun::Compute() {
  TBasinWatch watch;
  watch.Stop = stop_.get_token();
  watch.Ended = [this](std::int64_t start, int found) {
    found_[static_cast<std::size_t>(start)].store(static_cast<std::int16_t>(found),
                                                  std::memory_order_relaxed);
    if (found != kUnresolved) settled_.fetch_add(1, std::memory_order_relaxed);
    done_.fetch_add(1, std::memory_order_relaxed);
  };
  try {
    basin_ = ComputeBasin(options_.Settings, options_.Threads, watch);
    if (basin_.Complete) diagnostics_ = DiagnoseBasin(basin_);
  } catch (const std::exception& error) {
    error_ = error.what();
  }
  finished_ = std::chrono::steady_clock::now();
  // The release pairs with the acquire in Ended: a reader that sees true also sees finished_,
  // basin_, diagnostics_ and error_, so this store stays last.
  ended_.store(true, std::memory_order_release);
}

}  // namespace swaylab
