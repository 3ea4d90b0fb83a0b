/*
 * Deals a sweep's values out to the processes in turn, runs this process's share on a thread pool
 * and brings the results together on rank 0. Rank 0 calls Next for each k, while other ranks call
 * SendAll.
 */
#include "SweepDistribution.h"

namespace swaylab {

TSweepDistribution::TSweepDistribution(const TSweepOptions& options, const TSweepRange& range,
                                       TSweepTransport& transport)
    : options_(options), range_(range), transport_(transport) {
  const int rank = transport.Rank(), size = transport.Size();
  // For 10 values on 4 ranks, rank 1 gets (10 - 1 - 1) / 4 + 1 = 3 values: 1, 5 and 9. A rank
  // beyond the count needs the separate 0, since truncating division could still give 1.
  mine_ =
      options.Count > rank ? static_cast<std::size_t>((options.Count - rank - 1) / size + 1) : 0;
  pool_ = std::make_unique<TThreadedSweep>(mine_, options.Threads,
                                           [this, rank, size](std::size_t i, std::stop_token stop) {
                                             // Turns the pool's local index into the sweep's k;
                                             // the pool's i-th result is therefore this rank's
                                             // i-th value.
                                             return RunOne(rank + static_cast<int>(i) * size, stop);
                                           });
}

TValueResult TSweepDistribution::RunOne(int k, std::stop_token stop) const {
  TFieldTexts texts = options_.BaseTexts;
  texts[static_cast<std::size_t>(options_.Varied->Field)] = range_.Text(k);
  return RunValue(texts, {.PerCrossing = options_.PerCrossing, .Section = options_.Section}, stop);
}

std::optional<TValueResult> TSweepDistribution::Next(int k, std::stop_token interrupt) {
  const int rank = k % transport_.Size();
  // Neither source is told k, so calls must go through k = 0, 1, 2 and so on without gaps.
  return rank == 0 ? pool_->Next(interrupt) : transport_.Receive(rank, interrupt);
}

void TSweepDistribution::SendAll(std::stop_token interrupt) {
  for (std::size_t i = 0; i < mine_; ++i) {
    const std::optional<TValueResult> result = pool_->Next(interrupt);
    // An interrupted wait or a send that does not succeed ends the loop, leaving the later values
    // unsent.
    if (!result || !transport_.Send(*result, interrupt)) return;
  }
}

}  // namespace swaylab
