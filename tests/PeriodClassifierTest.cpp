#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "sim/PeriodClassifier.h"
#include "sim/PixelMapping.h"

namespace swaylab {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDriveFrequency = 0.6666666;

TRunParameters Pendulum(double position = 0, double driveFrequency = kDriveFrequency) {
  return {1, 1, driveFrequency, position, 2.0, 1.15, 20000000, 0, 1, 1};
}

/// A crossing of the section at drive phase `phase`, as the run reports it.
void AddCrossing(TPeriodClassifier& classifier, double phase, double theta, double omega,
                 double driveFrequency = kDriveFrequency) {
  const double time = phase / driveFrequency;
  const TSectionStep step{
      std::llround(time / StepSize), time, theta, omega, ReduceAngle(theta), 0, 0};
  classifier.AddCrossing(step, phase);
}

/// The k-th crossing of an orbit, one per drive period: unwrapped angle and angular velocity.
using TOrbit = std::function<std::pair<double, double>(int k)>;

struct TOrbitCase {
  const char* Name;
  TOrbit Orbit;
  int Crossings;
  int Period;
  int TestedLags;
  std::optional<double> Rotation;  // not checked when empty
};

class PeriodOfOrbit : public ::testing::TestWithParam<TOrbitCase> {};

TEST_P(PeriodOfOrbit, IsFound) {
  const TOrbitCase& c = GetParam();
  TPeriodClassifier classifier(Pendulum());
  for (int k = 0; k < c.Crossings; ++k) {
    const auto [theta, omega] = c.Orbit(k);
    AddCrossing(classifier, 2 * kPi * (k + 160), theta, omega);
  }
  const TPeriodFinding finding = classifier.Result();
  EXPECT_EQ(finding.Crossings, c.Crossings);
  EXPECT_EQ(finding.Period, c.Period);
  EXPECT_EQ(finding.TestedLags, c.TestedLags);
  if (c.Rotation && std::isnan(*c.Rotation)) {
    EXPECT_TRUE(std::isnan(finding.Rotation)) << finding.Rotation;
  } else if (c.Rotation) {
    EXPECT_NEAR(finding.Rotation, *c.Rotation, 1e-10);
  }
}

/// Cycles through the points, turning `turns` times per drive period.
TOrbit Cycle(std::vector<std::pair<double, double>> points, double turns = 0) {
  return [points, turns](int k) {
    const auto [theta, omega] = points[k % points.size()];
    return std::pair{theta + 2 * kPi * turns * k, omega};
  };
}

/// `size` distinct points on a circle, visited in turn.
TOrbit LongCycle(int size) {
  return [size](int k) {
    const double angle = 2 * kPi * (k % size) / size;
    return std::pair{0.5 * std::cos(angle), 0.8 * std::sin(angle)};
  };
}

const double kNaN = NAN;
constexpr std::nullopt_t kUnchecked = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Orbits, PeriodOfOrbit,
    ::testing::Values(
        TOrbitCase{"FixedPoint", Cycle({{0.5, 0.3}}), 40, 1, 1, 0.0},
        TOrbitCase{"PeriodThree", Cycle({{0.5, 0.3}, {-1.0, 0.2}, {2.0, -1.1}}), 40, 3, 3, 0.0},
        // A pendulum that turns over repeats in the reduced angle, whatever its turns.
        TOrbitCase{"RotationPeriodOne", Cycle({{1.0, 1.2}}, 1), 40, 1, 1, 1.0},
        TOrbitCase{"RotationBackwardsPeriodTwo", Cycle({{1.0, -1.2}, {-0.4, -0.9}}, -1), 40, 2, 2,
                   -1.0},
        TOrbitCase{"HalfATurnPerPeriod", Cycle({{0.2, 1.0}}, 0.5), 40, 2, 2, 0.5},
        // Turns of 0.75 and 1.25 in turn: over a whole number of the orbit's periods the mean
        // is exactly one, also when the latest crossing ends half an orbit.
        TOrbitCase{"UnevenTurns",
                   [](int k) {
                     return std::pair{0.3 + 2 * kPi * (k - 0.25 * (k % 2)), 1.5};
                   },
                   42, 2, 2, 1.0},
        // At the angle pi the reduced angle flips between just below pi and just above -pi.
        TOrbitCase{"WrapNearPi",
                   [](int k) {
                     return std::pair{kPi + (k % 2 ? 1e-9 : -1e-9), 0.1};
                   },
                   40, 1, 1, kUnchecked},
        // Far out, ReduceAngle counts its half turns with 3.14159: there the reduced angle
        // flips from about pi - 0.005 to about -pi - 0.005, the same angle.
        TOrbitCase{"WrapManyTurnsOn",
                   [](int k) {
                     return std::pair{3.14159 * 2001 + (k % 2 ? 1e-9 : -1e-9), 0.1};
                   },
                   40, 1, 1, kUnchecked},
        TOrbitCase{"WrapWhileTurning",
                   [](int k) {
                     return std::pair{-kPi + (k % 2 ? 1e-9 : -1e-9) - 2 * kPi * k, -2.0};
                   },
                   40, 1, 1, -1.0},
        // Differences just over the tolerance (1e-5) are another point; just under, the same.
        TOrbitCase{"JustOverTheTolerance", Cycle({{0.5, 0.3}, {0.5, 0.3 + 1.2e-5}}), 40, 2, 2, 0.0},
        TOrbitCase{"JustUnderTheTolerance", Cycle({{0.5, 0.3}, {0.5, 0.3 + 0.8e-5}}), 40, 1, 1,
                   0.0},
        TOrbitCase{"AngleJustOverTheTolerance", Cycle({{0.5, 0.3}, {0.5 + 1.2e-5, 0.3}}), 40, 2, 2,
                   kUnchecked},
        // Eight pairs are needed at lag 1: nine crossings decide, eight do not.
        TOrbitCase{"TooFewCrossings", Cycle({{0.5, 0.3}}), 8, 0, 0, 0.0},
        TOrbitCase{"JustEnoughCrossings", Cycle({{0.5, 0.3}}), 9, 1, 1, 0.0},
        TOrbitCase{"OneCrossing", Cycle({{0.5, 0.3}}), 1, 0, 0, kNaN},
        // One pair that differs rejects a lag, but a lag p holds only with max(p, 8) pairs
        // that match: 40 crossings of a 30-cycle reject lags 1 to 29 and leave 30 open.
        TOrbitCase{"PeriodBeyondWhatTheCrossingsTest", LongCycle(30), 40, 0, 29, kUnchecked},
        TOrbitCase{"PeriodSixtyFour", LongCycle(64), 300, 64, 64, 0.0},
        TOrbitCase{"PeriodBeyondSixtyFour", LongCycle(65), 300, 0, 64, kUnchecked},
        // More crossings than the ring holds: the latest decide.
        TOrbitCase{"SettlesAfterATransient",
                   [](int k) { return k < 600 ? LongCycle(97)(k) : std::pair{0.5, 0.3}; }, 620, 1,
                   1, kUnchecked}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(PeriodClassifier, ScatteredPointsHaveNoPeriod) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> angle(-kPi, kPi), velocity(-2.0, 2.0);
  TPeriodClassifier classifier(Pendulum());
  for (int k = 0; k < 400; ++k)
    AddCrossing(classifier, 2 * kPi * k, angle(random), velocity(random));
  const TPeriodFinding finding = classifier.Result();
  EXPECT_EQ(finding.Period, 0);
  EXPECT_EQ(finding.TestedLags, 64);
}

/// The middle row of a crossing lies up to a step or so off the section's phase; the points
/// are compared at the phase itself.
TEST(PeriodClassifier, CrossingsOffThePhaseAreCarriedToIt) {
  const TRunParameters params = Pendulum();
  const double theta = 0.7, omega = 1.3;
  const double rate = -omega / params.QualityFactor - std::sin(theta) + params.ForceAmplitude;
  TPeriodClassifier classifier(params);
  for (int k = 0; k < 40; ++k) {
    const double delta = StepSize * ((k * 7) % 5 - 2) * 0.7;  // up to 1.4 steps either way
    AddCrossing(classifier, 2 * kPi * k + kDriveFrequency * delta, theta + omega * delta,
                omega + rate * delta);
  }
  EXPECT_EQ(classifier.Result().Period, 1);
}

TEST(PeriodClassifier, PairsAreTakenByTimeNotByCount) {
  // At the position pi/2 the section holds two points per drive period (phases pi/2 and
  // 3 pi/2), one of them often missing: the period is counted in drive periods.
  TPeriodClassifier classifier(Pendulum(kPi / 2));
  for (int k = 0; k < 60; ++k) {
    AddCrossing(classifier, 2 * kPi * k + kPi / 2, 0.4, 0.9);
    if (k % 3 != 0) AddCrossing(classifier, 2 * kPi * k + 3 * kPi / 2, -0.2, 1.7);
  }
  const TPeriodFinding finding = classifier.Result();
  EXPECT_EQ(finding.Period, 1);
  EXPECT_NEAR(finding.Rotation, 0.0, 1e-12);
}

TEST(PeriodClassifier, WithoutADriveThereIsNoPeriod) {
  TPeriodClassifier classifier(Pendulum(0, 0.0));
  for (int k = 0; k < 40; ++k) {
    const TSectionStep step{k * 1000, k * 0.1, 0.5, 0.3, 0.5, 0, 0};
    classifier.AddCrossing(step, 0.0);
  }
  const TPeriodFinding finding = classifier.Result();
  EXPECT_EQ(finding.Period, 0);
  EXPECT_EQ(finding.TestedLags, 0);
  EXPECT_TRUE(std::isnan(finding.Rotation));
}

}  // namespace
}  // namespace swaylab
