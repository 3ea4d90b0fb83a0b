#include "DiagramComputation.h"

#include <algorithm>

#include "platform/runtime/Processors.h"
#include "sim/RunGroup.h"

namespace swaylab {

std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress) {
  // The sweep tool's engine at its width, so that the window computes as fast as the tool.
  return StartSweepEngine(static_cast<std::size_t>(values.Count()), threads, kDefaultGroupWidth,
                          [&values](std::size_t k) { return values.Texts(static_cast<int>(k)); },
                          {.PerCrossing = perCrossing, .Measure = true, .Progress = progress});
}

TDiagramComputation::TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads)
    : results_(std::move(results)),
      count_(results_->Values().Count()),
      started_(std::chrono::steady_clock::now()) {
  engine_ = StartDiagramEngine(results_->Values(), results_->Settings().PerCrossing,
                               threads > 0 ? threads : UsableProcessorCount(), &progress_);
  collector_ = std::jthread([this](std::stop_token stop) { Collect(stop); });
}

TDiagramComputation::~TDiagramComputation() { Stop(); }

void TDiagramComputation::Collect(std::stop_token stop) {
  for (int k = 0; k < count_; ++k) {
    std::optional<TValueResult> result = engine_->Next(stop);
    // A value that a stop cut short is not the value's run; after a stop nothing more counts.
    if (!result || result->Stopped || stop.stop_requested()) break;
    {
      const std::lock_guard lock(mutex_);
      results_->Add(*result);
    }
    done_.store(k + 1);
  }
  endedAfter_.store(
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
  ended_.store(true);
}

void TDiagramComputation::Stop() {
  if (engine_ == nullptr) return;
  // The collector first: once it has stopped taking results, the engine may cut values short.
  collector_.request_stop();
  engine_->RequestStop();
  if (collector_.joinable()) collector_.join();
  stopped_ = done_.load() < count_;
  engine_.reset();  // joins the workers
}

double TDiagramComputation::Fraction() const {
  if (count_ == 0) return 1;
  // While it runs, the runs' progress (values finish ahead of the ones kept, in order); once
  // ended, the share kept, which a stop may leave below what the runs had made.
  const double running = static_cast<double>(progress_.Points()) / (100.0 * count_);
  const double kept = static_cast<double>(done_.load()) / count_;
  return ended_.load() ? kept : std::clamp(running, kept, 1.0);
}

double TDiagramComputation::Elapsed() const {
  if (ended_.load()) return endedAfter_.load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

}  // namespace swaylab
