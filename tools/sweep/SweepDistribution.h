/// \brief Which process and thread runs which value of a sweep, and the results back in order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "SweepOptions.h"
#include "sweep/SweepEngine.h"
#include "sweep/SweepSettings.h"
#include "sweep/ThreadedSweep.h"
#include "tools/mpi/ProcessTransport.h"

namespace swaylab {

/// Process r of P runs the values k with k % P == r on its threads, in the order of k; values
/// in chains (TValueOptions::ChainLength L) go whole: the chains c = k / L with c % P == r. Rank 0
/// takes every value's result in order: its own from its threads, the others' from the
/// transport; every other rank sends its results to rank 0.
class TSweepDistribution {
 public:
  /// The texts of value k's run.
  using TTexts = std::function<TFieldTexts(std::size_t k)>;

  /// The values of a sweep.
  TSweepDistribution(const TSweepOptions& options, const TCheckedSweep& sweep,
                     TProcessTransport& transport);
  /// Any `count` values, each run with `valueOptions` (whose Progress this sets).
  TSweepDistribution(std::size_t count, int threads, int width, TTexts texts,
                     TValueOptions valueOptions, TProcessTransport& transport);

  /// Rank 0: the result of value k, for k = 0, 1, ... in turn; nothing when interrupted (a value
  /// that the interruption stopped early included) or when another rank announced its stop.
  /// While it waits for one of its own values, `whileWaiting` is called every so often.
  std::optional<TValueResult> Next(std::size_t k, std::stop_token interrupt,
                                   const std::function<void()>& whileWaiting = {});
  /// The share of this process's own work done, 0 to 1, by its runs' progress: for a sweep
  /// over several processes, an estimate of the whole.
  double OwnFraction() const;
  /// Other ranks: runs this rank's values and sends their results; stops early when asked.
  void SendAll(std::stop_token stop);
  /// Asks this process's workers to stop (the values running end early); safe from any thread.
  void RequestStop() { pool_->RequestStop(); }

 private:
  /// This rank's i-th value.
  std::size_t ValueOf(std::size_t i) const;

  /// The rank that runs value k.
  int RankOf(std::size_t k) const;

  TTexts texts_;
  TProcessTransport& transport_;
  std::size_t chain_ = 1;
  std::size_t mine_ = 0;
  TSweepProgress progress_;
  std::unique_ptr<TThreadedSweep> pool_;
};

}  // namespace swaylab
