/// \brief The section test: does the drive's phase at the section clock sit on the section?
#pragma once

#include <cstdint>

#include "RunParameters.h"

namespace swaylab {

/// A step lies on the section when |c1 - c2| < SectionTolerance, with
/// c1 = double(cos(double(DriveFrequency * SectionTime))) and c2 = double(cos(SectionPosition)),
/// both cosines by the x87 unit.
///
/// The exact cosine is only needed near the edges of the admitted band. A cheap double-precision
/// fold of the argument into [0, pi] decides every other step with the same result; the margin
/// around the edges covers the fold's rounding, the x87 unit's own approximation of pi (which
/// grows with the argument) and the rounding of the cosines.
class TSectionTest {
 public:
  explicit TSectionTest(const TRunParameters& params);

  /// The exact test, as written (the reference for the fast one).
  bool IsSectionStepExact(double sectionTime) const;

  /// The run's view of the test: the section clock decides, not the drive phase.
  bool IsSectionStep(double sectionTime, double, double) const {
    return IsSectionStep(sectionTime);
  }

  /// Same result as IsSectionStepExact, mostly without a cosine.
  bool IsSectionStep(double sectionTime) const {
    // The double product is within one unit in the last place of the argument; the margin
    // covers that too. Huge or overflowing products take the exact path.
    const double estimate = driveFrequency_ * sectionTime;
    const double magnitude = estimate < 0 ? -estimate : estimate;
    if (magnitude < kFoldLimit) {
      const double margin = kMarginBase + magnitude * kMarginPerRadian;
      const double angle = FoldedAngle(estimate);
      if (angle < lowerEdge_ - margin || angle > upperEdge_ + margin) return false;
      if (angle > lowerEdge_ + margin && angle < upperEdge_ - margin) return true;
    }
    return IsSectionStepExact(sectionTime);
  }

  /// How many of the steps after this one certainly fail the test (0 when unsure), so that the
  /// run need not test them. The argument advances by DriveFrequency * StepSize per step (the
  /// section clock's roundings change that by less than a millionth up to 2^31 steps); the band
  /// edges keep the same margin as above.
  std::int64_t StepsCertainlyOff(double sectionTime) const;

 private:
  static constexpr double kFoldLimit = 0x1p40;
  static constexpr double kMarginBase = 1e-7;
  static constexpr double kMarginPerRadian = 0x1p-40;

  /// DriveFrequency * SectionTime, formed in extended and rounded to double.
  double SectionArgument(double sectionTime) const;
  bool CosineMatches(double argument) const;

  static constexpr double kTwoPi = 6.283185307179586;

  /// x modulo 2 pi as a fraction of a turn in [-0.5, 0.5], in double precision.
  static double TurnFraction(double x) {
    constexpr double kInverseTwoPi = 0.15915494309189535;
    constexpr double kRoundingShift = 0x1.8p52;  // adding and removing it rounds to an integer
    const double turns = x * kInverseTwoPi;
    return turns - ((turns + kRoundingShift) - kRoundingShift);
  }

  /// |x| folded into [0, pi] modulo 2 pi.
  static double FoldedAngle(double x) {
    const double angle = TurnFraction(x) * kTwoPi;
    return angle < 0 ? -angle : angle;
  }

  double driveFrequency_;
  double inverseMaxAdvance_;  // 1 / the largest advance of the argument in one step
  double sectionCosine_;
  double lowerEdge_;  // band of folded angles whose cosine lies within the tolerance of c2
  double upperEdge_;
};

}  // namespace swaylab
