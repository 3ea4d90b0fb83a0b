#include "MotionClock.h"

#include <algorithm>
#include <cmath>

#include "sim/RunParameters.h"

namespace swaylab {

void TMotionClock::SetSpeed(double speed) {
  speed_ = std::clamp(speed, kSlowest, kFastest);
  Restart();
}

std::int64_t TMotionClock::StepsDue(double wallSeconds) {
  const double seconds = std::clamp(wallSeconds, 0.0, kLongestFrame);
  const double steps = seconds * speed_ / StepSize + carry_;
  const double whole = std::floor(steps);
  carry_ = steps - whole;
  return static_cast<std::int64_t>(whole);
}

void TMotionClock::CountFrame(double wallSeconds, std::int64_t due, std::int64_t made) {
  countedSeconds_ += wallSeconds;
  countedDue_ += due;
  countedMade_ += made;
  if (countedSeconds_ < 1.0) return;
  // A few steps short is rounding; a twentieth short is falling behind. Frames slower than
  // kLongestFrame owe fewer steps than the wall time asks: the speed reached tells those.
  speedReached_ = static_cast<double>(countedMade_) * StepSize / countedSeconds_;
  keepsUp_ = countedMade_ * 20 >= countedDue_ * 19 && speedReached_ * 20 >= speed_ * 19;
  countedSeconds_ = 0;
  countedDue_ = countedMade_ = 0;
}

void TMotionClock::Restart() {
  carry_ = 0;
  countedSeconds_ = 0;
  countedDue_ = countedMade_ = 0;
  keepsUp_ = true;
  speedReached_ = speed_;
}

}  // namespace swaylab
