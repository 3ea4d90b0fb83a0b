#include "DiagramComputation.h"

#include "platform/runtime/Processors.h"

namespace swaylab {

std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TDiagramValues& values, bool perCrossing,
                                                   int threads) {
  const TValueOptions options{.PerCrossing = perCrossing, .Measure = true};
  return std::make_unique<TThreadedSweep>(static_cast<std::size_t>(values.Count()), threads,
                                          [&values, options](std::size_t k, std::stop_token stop) {
                                            return RunValue(values.Texts(static_cast<int>(k)),
                                                            options, stop);
                                          });
}

TDiagramComputation::TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads)
    : results_(std::move(results)),
      count_(results_->Values().Count()),
      started_(std::chrono::steady_clock::now()) {
  engine_ = StartDiagramEngine(results_->Values(), results_->Settings().PerCrossing,
                               threads > 0 ? threads : UsableProcessorCount());
  collector_ = std::jthread([this](std::stop_token stop) { Collect(stop); });
}

TDiagramComputation::~TDiagramComputation() { Stop(); }

void TDiagramComputation::Collect(std::stop_token stop) {
  for (int k = 0; k < count_; ++k) {
    std::optional<TValueResult> result = engine_->Next(stop);
    // After a stop, a value may come back cut short: only values handed back before it count.
    if (!result || stop.stop_requested()) break;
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

double TDiagramComputation::Elapsed() const {
  if (ended_.load()) return endedAfter_.load();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

}  // namespace swaylab
