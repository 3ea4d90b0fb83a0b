/// \brief A bifurcation diagram computed beside the window: the sweep engine runs the values on
/// worker threads, and the window's thread takes their results, in order, as they are ready.
#pragma once

#include <memory>

#include "diagram/DiagramResults.h"
#include "sweep/DrainedComputation.h"
#include "sweep/SweepEngine.h"

namespace swaylab {

/// The one place that starts the engine running a diagram's values: every value's run with
/// its measures, in lockstep groups on `threads` worker threads, results handed back in the
/// order of the values. Each value adds its progress to `progress` when it is given. `engine`
/// computes the runs: the map, or the pendulum's equation.
std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress = nullptr,
                                                   TEngineSettings engine = {});

/// The diagram's values drained into its results on the window's thread (TDrainedComputation).
class TDiagramComputation {
 public:
  using TClock = TDrainedComputation::TClock;

  /// Starts at once. `results` holds the settings; `threads` from 1 (every usable processor
  /// when 0); `engine` computes the runs.
  TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads = 0,
                      TEngineSettings engine = {});
  TDiagramComputation(const TDiagramComputation&) = delete;
  TDiagramComputation& operator=(const TDiagramComputation&) = delete;

  /// Drain, Stop, Ended, Stopped, Fraction and Elapsed: as TDrainedComputation's.
  bool Drain(TClock::time_point until) { return drained_.Drain(until); }
  void Stop() { drained_.Stop(); }
  bool Ended() const { return drained_.Ended(); }
  bool Stopped() const { return drained_.Stopped(); }
  double Fraction() const { return drained_.Fraction(); }
  double Elapsed() const { return drained_.Elapsed(); }
  /// The values kept so far.
  int Done() const { return results_->Done(); }
  int Count() const { return results_->Values().Count(); }
  const TEngineSettings& Engine() const { return engineSettings_; }

  const TDiagramResults& Results() const { return *results_; }

 private:
  std::unique_ptr<TDiagramResults> results_;
  const TEngineSettings engineSettings_;
  // Last: it ends the workers, which read the results' values, before the results go.
  TDrainedComputation drained_;
};

}  // namespace swaylab
