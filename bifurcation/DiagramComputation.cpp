/*
 * Connects the threaded sweep engine to a diagram's results: workers read each value's texts from
 * the results' values, and what they finish is added to those same results as it is drained.
 */
#include "DiagramComputation.h"

#include "runtime/Processors.h"
#include "sim/RunGroup.h"

namespace swaylab {

// The callback keeps a reference to `values`, which must therefore outlive the engine returned.
std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress,
                                                   TEngineSettings engine) {
  // The sweep tool's engine at its width, so that the window computes as fast as the tool.
  return StartSweepEngine(
      static_cast<std::size_t>(values.Count()), threads, kDefaultGroupWidth,
      [&values](std::size_t k) { return values.Texts(static_cast<int>(k)); },
      {.PerCrossing = perCrossing, .Measure = true, .Progress = progress, .Engine = engine});
}

// The initializers use results_, not `results`, which is empty after the move; results_ is
// declared before drained_ and so is ready when Start needs it.
TDiagramComputation::TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads,
                                         TEngineSettings engine)
    : results_(std::move(results)),
      engineSettings_(engine),
      drained_({.Count = static_cast<std::size_t>(results_->Values().Count()),
                .Start =
                    [this, threads, engine](TSweepProgress* progress) {
                      // A `threads` of 0 or less becomes the usable processor count here.
                      return StartDiagramEngine(
                          results_->Values(), results_->Settings().PerCrossing,
                          threads > 0 ? threads : UsableProcessorCount(), progress, engine);
                    },
                .Add = [this](TValueResult&& result) { results_->Add(result); },
                .Done = [this] { return static_cast<std::size_t>(results_->Done()); }}) {}

}  // namespace swaylab
