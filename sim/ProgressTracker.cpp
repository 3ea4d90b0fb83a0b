#include "ProgressTracker.h"

#include "runtime/X87Math.h"

namespace swaylab {

std::int64_t TProgressTracker::ValueAt(std::int64_t stepIndex) const {
  return Round(Divide(static_cast<long double>(stepIndex), totalSteps_) * 100.0L);
}

std::int64_t TProgressTracker::Advance(std::int64_t stepIndex) {
  const std::int64_t value = ValueAt(stepIndex);
  std::int64_t next = -1;  // -1: the value no longer changes
  if (totalSteps_ > 0 && value < 100) {
    // Estimate the first index whose value exceeds this one, then settle it exactly.
    next = static_cast<std::int64_t>((value + 0.5L) * totalSteps_ / 100.0L);
    if (next <= stepIndex) next = stepIndex + 1;
    while (next - 1 > stepIndex && ValueAt(next - 1) > value) --next;
    while (ValueAt(next) <= value) ++next;
  }
  if (heartbeat_ > 0 && (next < 0 || next > stepIndex + heartbeat_)) next = stepIndex + heartbeat_;
  nextChange_ = next;
  return value;
}

}  // namespace swaylab
