/// \brief A bifurcation diagram computed beside the window: the sweep engine runs the values on
/// worker threads, and the window's thread takes their results, in order, as they are ready.
#pragma once

#include <chrono>
#include <memory>

#include "diagram/DiagramResults.h"
#include "sweep/SweepEngine.h"

namespace swaylab {

/// The one place that starts the engine running a diagram's values: every value's run with
/// its measures, in lockstep groups on `threads` worker threads, results handed back in the
/// order of the values. Each value adds its progress to `progress` when it is given. `engine`
/// computes the runs: the map, or the pendulum's equation.
std::unique_ptr<TThreadedSweep> StartDiagramEngine(const TCheckedSweep& values, bool perCrossing,
                                                   int threads, TSweepProgress* progress = nullptr,
                                                   TEngineSettings engine = {});

/// Lives on one thread (the window's), which owns the results: the workers only run values,
/// and Drain() keeps the results they have finished, so that the results need no lock.
class TDiagramComputation {
 public:
  using TClock = std::chrono::steady_clock;

  /// Starts at once. `results` holds the settings; `threads` from 1 (every usable processor
  /// when 0); `engine` computes the runs.
  TDiagramComputation(std::unique_ptr<TDiagramResults> results, int threads = 0,
                      TEngineSettings engine = {});
  TDiagramComputation(const TDiagramComputation&) = delete;
  TDiagramComputation& operator=(const TDiagramComputation&) = delete;

  /// Keeps the values finished since, in order, without waiting for any: until none is ready
  /// or `until` has come (after one value at least), so that many values finished at once are
  /// kept in slices. True when it stopped for the time, values being perhaps still ready.
  bool Drain(TClock::time_point until);
  /// Ends the computation: the values running stop, no new one starts, and every worker has
  /// ended when it returns. The values finished stay; a value that the stop cut short is not
  /// kept, nor any after it.
  void Stop();
  /// True once every value is kept, or the computation stopped.
  bool Ended() const { return ended_; }
  bool Stopped() const { return stopped_; }
  /// The values kept so far.
  int Done() const { return results_->Done(); }
  int Count() const { return count_; }
  const TEngineSettings& Engine() const { return engineSettings_; }
  /// The share of the whole work done, 0 to 1: the values kept and the progress of those
  /// running, steadier than Done() while a group of values runs together.
  double Fraction() const;
  /// Seconds since the start, until the end.
  double Elapsed() const;

  const TDiagramResults& Results() const { return *results_; }

 private:
  /// Keeps a value's result; a value that a stop cut short ends the computation instead.
  void Keep(TValueResult&& result);
  void End();

  std::unique_ptr<TDiagramResults> results_;
  const int count_;
  const TEngineSettings engineSettings_;
  bool ended_ = false;
  bool stopped_ = false;
  const TClock::time_point started_;
  double endedAfter_ = 0;
  TSweepProgress progress_;  // fed by the workers
  // Last: destroying it stops the workers and waits for them, before the rest goes.
  std::unique_ptr<TThreadedSweep> engine_;
};

}  // namespace swaylab
