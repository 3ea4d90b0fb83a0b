/*
 * Deals values out to the processes in round-robin chains and brings the results to rank 0 in
 * order. The constructor works out this rank's share and starts its threads on it; ValueOf turns a
 * local index into the global one, and RankOf is its counterpart for the owner. Both use the same
 * chain length and process count, so the order in which SendAll sends is the order in which Next
 * expects.
 */
#include "SweepDistribution.h"

#include <algorithm>
#include <utility>

#include "ValueResultMessages.h"
#include "tools/mpi/PeerStop.h"

namespace swaylab {

TSweepDistribution::TSweepDistribution(const TSweepOptions& options, const TCheckedSweep& sweep,
                                       TProcessTransport& transport)
    : TSweepDistribution(
          static_cast<std::size_t>(options.Count), options.Threads, options.Width,
          [&sweep](std::size_t k) { return sweep.Texts(static_cast<int>(k)); },
          {.PerCrossing = options.PerCrossing,
           .Section = options.Section,
           .Measure = options.MeasuresPath.has_value(),
           .Engine = options.Engine},
          transport) {}

TSweepDistribution::TSweepDistribution(std::size_t count, int threads, int width, TTexts texts,
                                       TValueOptions valueOptions, TProcessTransport& transport)
    : texts_(std::move(texts)),
      transport_(transport),
      chain_(std::max<std::size_t>(1, valueOptions.ChainLength)) {
  const auto rank = static_cast<std::size_t>(transport.Rank());
  const auto size = static_cast<std::size_t>(transport.Size());
  const std::size_t chains = count / chain_;
  // The test keeps the unsigned subtraction from wrapping when there are fewer chains than ranks.
  // With 10 chains and 3 ranks, rank 1 gets (10 - 1 - 1) / 3 + 1 = 3 chains: 1, 4 and 7.
  mine_ = (chains > rank ? (chains - rank - 1) / size + 1 : 0) * chain_;
  valueOptions.Progress = &progress_;
  // The callback reads texts_, transport_ and chain_ through this, so they must be set before the
  // pool starts.
  pool_ = StartSweepEngine(
      mine_, threads, width, [this](std::size_t i) { return texts_(ValueOf(i)); }, valueOptions);
}

std::size_t TSweepDistribution::ValueOf(std::size_t i) const {
  // With chains of 4 and 3 ranks, rank 1's i = 6 lies in chain 1 + 6 / 4 * 3 = 4 and is value 4 *
  // 4 + 2 = 18; RankOf(18) gives 4 % 3 = 1 back.
  const std::size_t chain = static_cast<std::size_t>(transport_.Rank()) +
                            i / chain_ * static_cast<std::size_t>(transport_.Size());
  return chain * chain_ + i % chain_;
}

int TSweepDistribution::RankOf(std::size_t k) const {
  return static_cast<int>(k / chain_ % static_cast<std::size_t>(transport_.Size()));
}

double TSweepDistribution::OwnFraction() const {
  // A rank without values counts as finished, which also avoids dividing by zero.
  if (mine_ == 0) return 1;
  return std::min(1.0, static_cast<double>(progress_.Points()) / (100.0 * mine_));
}

std::optional<TValueResult> TSweepDistribution::Next(std::size_t k, std::stop_token interrupt,
                                                     const std::function<void()>& whileWaiting) {
  const int rank = RankOf(k);
  std::optional<TValueResult> result;
  if (rank != 0) {
    result = ReceiveValueResult(transport_, rank, interrupt);
  } else {
    // A peer stopped alone ends the wait for this process's own value too: the values after it
    // would not come, and this one may take minutes.
    TOwnWorkStop stop(transport_, interrupt);
    result = pool_->Next(stop.Token(), [&] {
      stop.Poll();
      if (whileWaiting) whileWaiting();
    });
  }
  // A value that the interruption cut short is not the value's run: it is dropped.
  if (result && result->Stopped) return std::nullopt;
  return result;
}

void TSweepDistribution::SendAll(std::stop_token interrupt) {
  for (std::size_t i = 0; i < mine_; ++i) {
    const std::optional<TValueResult> result = pool_->Next(interrupt);
    if (!result || result->Stopped || !SendValueResult(transport_, *result, interrupt)) return;
  }
}

}  // namespace swaylab
