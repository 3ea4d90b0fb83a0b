#include "SectionTest.h"

#include <cmath>

#include "runtime/X87Math.h"

namespace swaylab {

TSectionTest::TSectionTest(const TRunParameters& params)
    : driveFrequency_(params.DriveFrequency),
      sectionCosine_(static_cast<double>(Cos(params.SectionPosition))) {
  // cos is decreasing on [0, pi]: the band c2 - tol < cos(a) < c2 + tol is an interval of a.
  const double upperCosine = static_cast<double>(sectionCosine_ + SectionTolerance);
  const double lowerCosine = static_cast<double>(sectionCosine_ - SectionTolerance);
  lowerEdge_ = upperCosine >= 1.0 ? 0.0 : std::acos(upperCosine);
  upperEdge_ = lowerCosine <= -1.0 ? M_PI : std::acos(lowerCosine);
  inverseMaxAdvance_ = 1.0 / (std::fabs(driveFrequency_) * StepSize * (1.0 + 1e-6));
}

std::int64_t TSectionTest::StepsCertainlyOff(double sectionTime) const {
  constexpr double kMostSteps = 0x1p31;
  const double estimate = driveFrequency_ * sectionTime;
  const double magnitude = std::fabs(estimate);
  if (driveFrequency_ == 0.0 || !(magnitude < kFoldLimit)) return 0;
  // The margin of the farthest argument that the skip can reach (less than a turn ahead).
  const double margin = kMarginBase + (magnitude + 2 * kTwoPi) * kMarginPerRadian;
  // Position within the turn in [0, 2 pi), moving forward as the clock runs (the band is
  // symmetric, so a falling argument is mirrored).
  double fraction = TurnFraction(estimate);
  if (driveFrequency_ < 0) fraction = -fraction;
  double position = fraction * kTwoPi;
  if (position < 0) position += kTwoPi;
  const double firstEntry = lowerEdge_ - margin;
  const double secondEntry = kTwoPi - upperEdge_ - margin;
  double nextEntry;
  if (position < firstEntry) {
    nextEntry = firstEntry;
  } else if (position <= upperEdge_ + margin) {
    return 0;
  } else if (position < secondEntry) {
    nextEntry = secondEntry;
  } else if (position <= kTwoPi - lowerEdge_ + margin) {
    return 0;
  } else {
    nextEntry = kTwoPi + firstEntry;
  }
  // The position itself may be off by the margin; one step less for safety.
  const double steps = (nextEntry - position - margin) * inverseMaxAdvance_ - 1.0;
  if (!(steps >= 1.0)) return 0;
  return steps < kMostSteps ? static_cast<std::int64_t>(steps)
                            : static_cast<std::int64_t>(kMostSteps);
}

double TSectionTest::SectionArgument(double sectionTime) const {
  return StoreDouble(static_cast<long double>(driveFrequency_) * sectionTime);
}

bool TSectionTest::CosineMatches(double argument) const {
  const double c1 = static_cast<double>(Cos(argument));
  const long double difference = static_cast<long double>(c1) - sectionCosine_;
  return std::fabs(difference) < SectionTolerance;
}

bool TSectionTest::IsSectionStepExact(double sectionTime) const {
  return CosineMatches(SectionArgument(sectionTime));
}

}  // namespace swaylab
