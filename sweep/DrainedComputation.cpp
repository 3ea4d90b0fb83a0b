#include "DrainedComputation.h"

#include <algorithm>
#include <utility>

namespace swaylab {

TDrainedComputation::TDrainedComputation(TDrainedParts parts)
    : parts_(std::move(parts)), started_(TClock::now()) {
  engine_ = parts_.Start(&progress_);
  if (parts_.Count == 0) End();
}

bool TDrainedComputation::Drain(TClock::time_point until) {
  for (bool first = true; !ended_; first = false) {
    if (!first && TClock::now() >= until) return true;
    std::optional<TValueResult> result = engine_->TryNext();
    if (!result) return false;
    Keep(std::move(*result));
  }
  return false;
}

void TDrainedComputation::Keep(TValueResult&& result) {
  // A value that a stop cut short is not the value's run.
  if (result.Stopped) {
    End();
    return;
  }
  parts_.Add(std::move(result));
  if (parts_.Done() == parts_.Count) End();
}

void TDrainedComputation::End() {
  ended_ = true;
  endedAfter_ = std::chrono::duration<double>(TClock::now() - started_).count();
  engine_.reset();  // joins the workers, done with every value
}

void TDrainedComputation::Stop() {
  if (ended_) return;
  // No value starts from now on: the values finished stay, up to the first that the stop cuts
  // short or that is not finished yet.
  engine_->RequestStop();
  Drain(TClock::time_point::max());
  stopped_ = parts_.Done() < parts_.Count;
  if (!ended_) End();
}

double TDrainedComputation::Fraction() const {
  if (parts_.Count == 0) return 1;
  const double count = static_cast<double>(parts_.Count);
  // While it runs, the runs' progress (values finish ahead of the ones kept, in order); once
  // ended, the share kept, which a stop may leave below what the runs had made.
  const double running = static_cast<double>(progress_.Points()) / (100.0 * count);
  const double kept = static_cast<double>(parts_.Done()) / count;
  return ended_ ? kept : std::clamp(running, kept, 1.0);
}

double TDrainedComputation::Elapsed() const {
  if (ended_) return endedAfter_;
  return std::chrono::duration<double>(TClock::now() - started_).count();
}

}  // namespace swaylab
