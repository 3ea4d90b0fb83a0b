/// \brief The run's progress value Round(i / TotalSteps * 100), evaluated only where it changes.
#pragma once

#include <cstdint>

namespace swaylab {

/// The progress value is a non-decreasing function of the step index, so the index at which it
/// next changes can be found once per change instead of dividing at every step.
class TProgressTracker {
 public:
  /// With a heartbeat, the tracker also reports at least every `heartbeat` steps, so that a
  /// view may keep itself alive during a long run.
  explicit TProgressTracker(std::int32_t totalSteps, std::int64_t heartbeat = 0)
      : totalSteps_(totalSteps), heartbeat_(heartbeat) {}

  /// The exact value at step i: the quotient and the product in extended precision, rounded to
  /// nearest with ties to even. 0 / 0 is an invalid operation.
  std::int64_t ValueAt(std::int64_t stepIndex) const;

  /// True at the steps where the value may differ from the one last reported (or where the
  /// heartbeat is due).
  bool ChangesAt(std::int64_t stepIndex) const { return stepIndex == nextChange_; }

  /// The step at which ChangesAt is next true; -1 when it never is again.
  std::int64_t NextChange() const { return nextChange_; }

  /// The value at this step; prepares the index of the next change.
  std::int64_t Advance(std::int64_t stepIndex);

 private:
  std::int32_t totalSteps_;
  std::int64_t heartbeat_;
  std::int64_t nextChange_ = 0;
};

}  // namespace swaylab
