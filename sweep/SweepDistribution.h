/// \brief Which process and thread runs which value of a sweep, and the results back in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SweepOptions.h"
#include "SweepTransport.h"
#include "batch/SweepValues.h"
#include "batch/ThreadedSweep.h"

namespace swaylab {

/// Process r of P runs the values k with k % P == r on its threads, in the order of k. Rank 0
/// takes every value's result in order: its own from its threads, the others' from the
/// transport; every other rank sends its results to rank 0.
class TSweepDistribution {
 public:
  TSweepDistribution(const TSweepOptions& options, std::vector<std::string> valueTexts,
                     TSweepTransport& transport);

  /// Rank 0: the result of value k, for k = 0, 1, ... in turn.
  TValueResult Next(int k);
  /// Other ranks: runs this rank's values and sends their results.
  void SendAll();

 private:
  TValueResult RunOne(int k, std::stop_token stop) const;

  const TSweepOptions& options_;
  std::vector<std::string> valueTexts_;
  TSweepTransport& transport_;
  std::size_t mine_ = 0;
  std::unique_ptr<TThreadedSweep> pool_;
};

}  // namespace swaylab
