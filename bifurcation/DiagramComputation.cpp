#include "DiagramComputation.h"

#include <algorithm>

#include "runtime/Processors.h"
#include "sim/RunGroup.h"

namespace swaylab {

std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress,
                                                   TEngineSettings engine) {
  // The sweep tool's engine at its width, so that the window computes as fast as the tool.
  return StartSweepEngine(
      static_cast<std::size_t>(values.Count()), threads, kDefaultGroupWidth,
      [&values](std::size_t k) { return values.Texts(static_cast<int>(k)); },
      {.PerCrossing = perCrossing, .Measure = true, .Progress = progress, .Engine = engine});
}

TDiagramComputation::TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads,
                                         TEngineSettings engine)
    : results_(std::move(results)),
      count_(results_->Values().Count()),
      engineSettings_(engine),
      started_(TClock::now()) {
  engine_ = StartDiagramEngine(results_->Values(), results_->Settings().PerCrossing,
                               threads > 0 ? threads : UsableProcessorCount(), &progress_, engine);
  if (count_ == 0) End();
}

bool TDiagramComputation::Drain(TClock::time_point until) {
  for (bool first = true; !ended_; first = false) {
    if (!first && TClock::now() >= until) return true;
    std::optional<TValueResult> result = engine_->TryNext();
    if (!result) return false;
    Keep(std::move(*result));
  }
  return false;
}

void TDiagramComputation::Keep(TValueResult&& result) {
  // A value that a stop cut short is not the value's run.
  if (result.Stopped) {
    End();
    return;
  }
  results_->Add(result);
  if (Done() == count_) End();
}

void TDiagramComputation::End() {
  ended_ = true;
  endedAfter_ = std::chrono::duration<double>(TClock::now() - started_).count();
  engine_.reset();  // joins the workers, done with every value
}

void TDiagramComputation::Stop() {
  if (ended_) return;
  // No value starts from now on: the values finished stay, up to the first that the stop cuts
  // short or that is not finished yet.
  engine_->RequestStop();
  Drain(TClock::time_point::max());
  stopped_ = Done() < count_;
  if (!ended_) End();
}

double TDiagramComputation::Fraction() const {
  if (count_ == 0) return 1;
  // While it runs, the runs' progress (values finish ahead of the ones kept, in order); once
  // ended, the share kept, which a stop may leave below what the runs had made.
  const double running = static_cast<double>(progress_.Points()) / (100.0 * count_);
  const double kept = static_cast<double>(Done()) / count_;
  return ended_ ? kept : std::clamp(running, kept, 1.0);
}

double TDiagramComputation::Elapsed() const {
  if (ended_) return endedAfter_;
  return std::chrono::duration<double>(TClock::now() - started_).count();
}

}  // namespace swaylab
