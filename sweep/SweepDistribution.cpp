#include "SweepDistribution.h"

namespace swaylab {

TSweepDistribution::TSweepDistribution(const TSweepOptions& options,
                                       std::vector<std::string> valueTexts,
                                       TSweepTransport& transport)
    : options_(options), valueTexts_(std::move(valueTexts)), transport_(transport) {
  std::vector<int> mine;
  for (int k = transport.Rank(); k < options.Count; k += transport.Size()) mine.push_back(k);
  mine_ = mine.size();
  pool_ = std::make_unique<TThreadedSweep>(
      std::move(mine), options.Threads,
      [this](int k, std::stop_token stop) { return RunOne(k, stop); });
}

TValueResult TSweepDistribution::RunOne(int k, std::stop_token stop) const {
  TFieldTexts texts = options_.BaseTexts;
  texts[static_cast<std::size_t>(options_.Varied->Field)] = valueTexts_[k];
  return RunValue(texts, options_.PerCrossing, stop);
}

TValueResult TSweepDistribution::Next(int k) {
  const int rank = k % transport_.Size();
  return rank == 0 ? pool_->Next() : transport_.Receive(rank);
}

void TSweepDistribution::SendAll() {
  for (std::size_t i = 0; i < mine_; ++i) transport_.Send(pool_->Next());
}

}  // namespace swaylab
