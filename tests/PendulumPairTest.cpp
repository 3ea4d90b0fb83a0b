// The second pendulum of the motion window, on the core: two starts 1e-6 apart part at the rate
// λ₁ of the attractor until their distance saturates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "motion/PendulumPair.h"
#include "motion/SteppedRun.h"

namespace swaylab {
namespace {

/// A chaotic preset: q = 2, drive frequency 0.6666666, start (1, 1).
TRunParameters ChaoticPreset(double amplitude) {
  return {1, 1, 0.6666666, 0, 2, amplitude, 20000000, 0, 1, 1};
}

struct TLine {
  double Slope, Intercept;
};

TLine FitLine(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {slope, (sy - slope * sx) / n};
}

struct TDrift {
  std::vector<double> Times, LogDistances;  // ln of the distance, every second
};

/// The two pendulums of the equation side by side, sampled every second until their distance
/// passes `until` (the end of the unsaturated stretch) or `seconds` pass.
TDrift Drift(const TRunParameters& params, double until, double seconds) {
  const TEngineSettings engine{TEngine::Ode, kDefaultStepsPerPeriod};
  TSteppedRun first(params, TSectionKind::Phase, engine);
  TNeighbourRun second(params, TSectionKind::Phase, engine);
  TDrift drift;
  constexpr std::int64_t kSecond = 10000;
  while (first.Time() < seconds) {
    const std::int64_t target = first.StepsDone() + kSecond;
    while (first.StepsDone() < target) first.Advance(target - first.StepsDone());
    second.CatchUp(first.StepsDone());
    const double distance = PhaseDistance(first.State(), second.State());
    if (distance > until) break;
    drift.Times.push_back(first.Time());
    drift.LogDistances.push_back(std::log(distance));
  }
  return drift;
}

TEST(PendulumPair, TheSecondStartsOneMillionthAwayInTheAngle) {
  const TRunParameters params = ChaoticPreset(1.5);
  TSteppedRun first(params, TSectionKind::Phase, {TEngine::Ode, kDefaultStepsPerPeriod});
  TNeighbourRun second(params, TSectionKind::Phase, {TEngine::Ode, kDefaultStepsPerPeriod});
  EXPECT_NEAR(second.State().Theta - first.State().Theta, kNeighbourOffset, 1e-15);
  EXPECT_EQ(second.State().Omega, first.State().Omega);
  EXPECT_NEAR(PhaseDistance(first.State(), second.State()), kNeighbourOffset, 1e-15);
  // Caught up to the first run's step, it is where a run from that start is at that step.
  first.Advance(12345);
  second.CatchUp(first.StepsDone());
  TRunParameters moved = params;
  moved.ThetaStart += kNeighbourOffset;
  TSteppedRun alone(moved, TSectionKind::Phase, {TEngine::Ode, kDefaultStepsPerPeriod});
  while (alone.StepsDone() < first.StepsDone())
    alone.Advance(first.StepsDone() - alone.StepsDone());
  EXPECT_EQ(second.State().Theta, alone.State().Theta);
  EXPECT_EQ(second.State().Omega, alone.State().Omega);
}

class ChaoticPair : public ::testing::TestWithParam<double> {};

TEST_P(ChaoticPair, TheLogDistanceGrowsAtLambda1UntilItSaturates) {
  const TRunParameters params = ChaoticPreset(GetParam());
  const double lambda1 = AttractorLambda1(params);
  ASSERT_GT(lambda1, 0.05);
  // Saturated, the distance wanders about the attractor's size: its geometric mean from 300 s
  // to 1000 s, long after the two pendulums parted. It stays there instead of growing on at
  // the rate λ₁ (1e-6 · e^(λ₁ · 1000 s) would be astronomically large).
  const TDrift whole = Drift(params, 1e9, 1000);
  double sum = 0;
  int count = 0;
  for (std::size_t i = 0; i < whole.Times.size(); ++i)
    if (whole.Times[i] >= 300) {
      sum += whole.LogDistances[i];
      ++count;
      EXPECT_LT(whole.LogDistances[i], std::log(1e3)) << "at " << whole.Times[i] << " s";
    }
  ASSERT_GT(count, 600);
  const double saturated = std::exp(sum / count);
  EXPECT_GT(saturated, 0.3);
  // The unsaturated stretch: from the start until the distance first reaches a hundredth of
  // that. (A single pair grows unevenly: 1.15 comes out 17 % above λ₁ over it, 21 % when it
  // goes on up to a tenth.)
  const TDrift drift = Drift(params, saturated / 100, 1000);
  ASSERT_GT(drift.Times.size(), 30u) << "the stretch is too short to fit";
  const TLine line = FitLine(drift.Times, drift.LogDistances);
  EXPECT_NEAR(line.Slope, lambda1, 0.2 * lambda1)
      << "over " << drift.Times.back() << " s, up to " << saturated / 100;
  // It starts at the offset.
  EXPECT_NEAR(line.Intercept, std::log(kNeighbourOffset), 3);
}

INSTANTIATE_TEST_SUITE_P(Presets, ChaoticPair, ::testing::Values(1.15, 1.5));

}  // namespace
}  // namespace swaylab
