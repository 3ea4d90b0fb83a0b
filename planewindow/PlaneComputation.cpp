#include "PlaneComputation.h"

#include <algorithm>

#include "runtime/Processors.h"

namespace swaylab {

TPlaneComputation::TPlaneComputation(const TPlaneSettings& settings, int threads)
    : plane_(std::make_unique<const TCheckedPlane>(settings)),
      results_(std::make_unique<TPlaneResults>(*plane_)),
      started_(TClock::now()) {
  engine_ = StartPlaneEngine(*plane_, threads > 0 ? threads : UsableProcessorCount(),
                             plane_->Settings().Across.Engine, &progress_);
  if (Count() == 0) End();
}

TPlaneComputation::~TPlaneComputation() = default;

bool TPlaneComputation::Drain(TClock::time_point until) {
  for (bool first = true; !ended_; first = false) {
    if (!first && TClock::now() >= until) return true;
    std::optional<TValueResult> result = engine_->TryNext();
    if (!result) return false;
    Keep(std::move(*result));
  }
  return false;
}

void TPlaneComputation::Keep(TValueResult&& result) {
  // A point that a stop cut short is not the point's run.
  if (result.Stopped) {
    End();
    return;
  }
  results_->Add(std::move(result));
  if (results_->Complete()) End();
}

void TPlaneComputation::End() {
  ended_ = true;
  endedAfter_ = std::chrono::duration<double>(TClock::now() - started_).count();
  engine_.reset();  // joins the workers
}

void TPlaneComputation::Stop() {
  if (ended_) return;
  engine_->RequestStop();
  Drain(TClock::time_point::max());
  stopped_ = !results_->Complete();
  if (!ended_) End();
}

double TPlaneComputation::Fraction() const {
  const double count = static_cast<double>(Count());
  if (count == 0) return 1;
  const double kept = static_cast<double>(Done()) / count;
  if (ended_) return kept;
  return std::clamp(static_cast<double>(progress_.Points()) / (100.0 * count), kept, 1.0);
}

double TPlaneComputation::Elapsed() const {
  if (ended_) return endedAfter_;
  return std::chrono::duration<double>(TClock::now() - started_).count();
}

}  // namespace swaylab
