/// \brief The period of a run in drive periods and its rotation number, from its crossings of
/// the section.
#pragma once

#include <array>
#include <cstdint>

#include "RunParameters.h"
#include "SectionStep.h"

namespace swaylab {

struct TPeriodFinding {
  /// The smallest lag p <= kMaxPeriod, in drive periods, at which the crossing points repeat;
  /// 0 when none does.
  int Period = 0;
  /// The lags 1..TestedLags all had enough pairs of crossings to be decided.
  int TestedLags = 0;
  /// Mean number of turns per drive period (positive where the angle grows); NaN from fewer than
  /// two crossings or without a drive.
  double Rotation = 0;
  std::int64_t Crossings = 0;
};

/// Fed with one row per crossing (TCrossingFilter) after the skipped steps, with the drive's
/// phase at that step, it keeps the latest kRingSize of them.
///
/// Two crossings p drive periods apart are a pair when their times differ by p T within T / 16
/// (T = 2 pi / |drive frequency|). Lag p holds when the latest max(p, kMinPairs) pairs all
/// match, and fails at the first pair that does not: reduced angles within kTolerance of each
/// other modulo 2 pi (so an angle just below pi matches one just above -pi, and a pendulum that
/// turns over matches itself one or more turns on) and angular velocities within kTolerance.
///
/// The middle row of a crossing lies up to a step or so off the exact phase of the section,
/// and in a step the angle moves by h omega (some 2e-4): more than the tolerance. So each
/// crossing is first carried to the exact phase along its tangent: with delta the time past
/// the section phase (the nearer of +-position) by the drive's own phase, theta - omega delta
/// and omega - omega' delta, omega' = -omega / q - sin theta + A cos(drive phase). What is left
/// is of order delta^2, about 1e-8: the presets' periodic orbits repeat to 1e-7 or better, a
/// hundred times below the tolerance, while a chaotic one does not repeat even to 1e-2, and
/// a periodic orbit that still converges (near a bifurcation) waits until it has. (The section
/// clock, a running sum of its own, drifts from the drive's phase by up to a microsecond in ten
/// million steps: hence the drive's phase, not the clock.)
class TPeriodClassifier {
 public:
  static constexpr int kMaxPeriod = 64;
  static constexpr int kMinPairs = 8;
  static constexpr double kTolerance = 1e-5;  // radians and radians per second
  /// Two crossings a period at a section position off 0 and pi, times 2 kMaxPeriod, and room.
  static constexpr int kRingSize = 320;

  explicit TPeriodClassifier(const TRunParameters& params);

  void AddCrossing(const TSectionStep& crossing, double drivePhase);

  TPeriodFinding Result() const;

 private:
  /// A crossing carried to the exact phase of the section.
  struct TPoint {
    double Time;
    double Theta;  // unwrapped
    double ThetaReduced;
    double Omega;
  };

  const TPoint& Latest(int back) const;  // 0 is the latest
  /// The crossing nearest in time to `time` among those before Latest(back), if one lies
  /// within T / 16: how far back it is, or -1.
  int PartnerOf(int back, double time) const;
  bool Matches(const TPoint& a, const TPoint& b) const;
  /// 1 when the lag holds, 0 when it fails, -1 when there are too few pairs to say.
  int TestLag(int lag) const;
  double RotationOver(int period) const;

  double driveFrequency_;
  double drivePeriod_;  // infinite without a drive
  double sectionPosition_;
  double inverseQuality_;  // 0 for q = 0 (such a run faults before its first crossing)
  double forceAmplitude_;

  std::array<TPoint, kRingSize> ring_{};
  int next_ = 0;  // where the next crossing goes
  int stored_ = 0;
  std::int64_t crossings_ = 0;
  TPoint first_{};
};

}  // namespace swaylab
