#include "SweepDistribution.h"

#include <algorithm>

#include "ValueResultMessages.h"

namespace swaylab {

TSweepDistribution::TSweepDistribution(const TSweepOptions& options, const TCheckedSweep& sweep,
                                       TProcessTransport& transport)
    : options_(options), sweep_(sweep), transport_(transport) {
  const int rank = transport.Rank(), size = transport.Size();
  mine_ =
      options.Count > rank ? static_cast<std::size_t>((options.Count - rank - 1) / size + 1) : 0;
  pool_ = StartSweepEngine(
      mine_, options.Threads, options.Width,
      [this](std::size_t i) { return sweep_.Texts(ValueOf(i)); }, ValueOptions());
}

int TSweepDistribution::ValueOf(std::size_t i) const {
  return transport_.Rank() + static_cast<int>(i) * transport_.Size();
}

TValueOptions TSweepDistribution::ValueOptions() {
  return {.PerCrossing = options_.PerCrossing,
          .Section = options_.Section,
          .Measure = options_.MeasuresPath.has_value(),
          .Progress = &progress_,
          .Engine = options_.Engine};
}

double TSweepDistribution::OwnFraction() const {
  if (mine_ == 0) return 1;
  return std::min(1.0, static_cast<double>(progress_.Points()) / (100.0 * mine_));
}

std::optional<TValueResult> TSweepDistribution::Next(int k, std::stop_token interrupt,
                                                     const std::function<void()>& whileWaiting) {
  const int rank = k % transport_.Size();
  std::optional<TValueResult> result = rank == 0 ? pool_->Next(interrupt, whileWaiting)
                                                 : ReceiveValueResult(transport_, rank, interrupt);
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
