/// \brief The motion's pace: steps due for the wall time that passed, at a chosen speed, and
/// whether the steps made keep up with them.
#pragma once

#include <cstdint>

namespace swaylab {

/// Speed 1 is real time: 10,000 steps of 0.0001 s per second. Speeds double and halve between
/// 0.1 and 1000.
class TMotionClock {
 public:
  static constexpr double kSlowest = 0.1;
  static constexpr double kFastest = 1000;

  double Speed() const { return speed_; }
  /// The time between frames: some thirty frames a second up to real time, where the pendulum
  /// moves a few pixels a frame, and sixty above it. The steps follow the wall time, not the
  /// frames: the frame rate changes how often the motion is drawn, never the motion.
  int FrameMilliseconds() const { return speed_ <= 1 ? 33 : 16; }
  void SetSpeed(double speed);
  void Faster() { SetSpeed(speed_ * 2); }
  void Slower() { SetSpeed(speed_ / 2); }

  /// The steps due for `wallSeconds` of wall time; fractions of a step carry over to the next
  /// frame. A pause longer than kLongestFrame (a busy machine, a dragged window) is not caught
  /// up.
  std::int64_t StepsDue(double wallSeconds);
  static constexpr double kLongestFrame = 0.1;

  /// Counts a frame's steps due and made. Over the last second or so it tells whether the
  /// steps kept up, and the speed actually reached.
  void CountFrame(double wallSeconds, std::int64_t due, std::int64_t made);
  bool KeepsUp() const { return keepsUp_; }
  double SpeedReached() const { return speedReached_; }

  /// Forgets the carried fraction and the frames counted (after a pause or a restart).
  void Restart();

 private:
  double speed_ = 1;
  double carry_ = 0;
  double countedSeconds_ = 0;
  std::int64_t countedDue_ = 0;
  std::int64_t countedMade_ = 0;
  bool keepsUp_ = true;
  double speedReached_ = 1;
};

}  // namespace swaylab
