#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/X87Math.h"
#include "sim/LyapunovMeasure.h"
#include "sim/PendulumStepper.h"
#include "sim/TangentCosine.h"

namespace swaylab {
namespace {

TRunParameters Pendulum(double amplitude, double quality, std::int32_t skipped) {
  return {1, 1, 0.6666666, 0, quality, amplitude, 20000000, skipped, 1, 1};
}

/// The measure fed with the run's own angles for `steps` steps.
TLyapunovExponents MeasureSteps(const TRunParameters& params, std::int64_t steps) {
  TLyapunovMeasure measure(params);
  TPendulumStepper stepper(params, StartState(params));
  for (std::int64_t i = 0; i < steps; ++i) {
    stepper.Step();
    measure.OnStep(stepper.State().Theta);
  }
  return measure.Result();
}

// ---- The sum rule: lambda1 + lambda2 = ln|1 - h/q| / h, whatever the angles were.

struct TSumRuleCase {
  const char* Name;
  double Quality;
  double Amplitude;
  std::int64_t Steps;
  std::int32_t Skipped;
};

class SumRule : public ::testing::TestWithParam<TSumRuleCase> {};

TEST_P(SumRule, HoldsToOnePartInTenToTheNine) {
  const TSumRuleCase& c = GetParam();
  const TLyapunovExponents e = MeasureSteps(Pendulum(c.Amplitude, c.Quality, c.Skipped), c.Steps);
  EXPECT_EQ(e.MeasuredSteps, c.Steps - c.Skipped);
  const double reference = std::log(std::fabs(1.0 - StepSize / c.Quality)) / StepSize;
  EXPECT_DOUBLE_EQ(e.SumReference, reference);
  ASSERT_TRUE(std::isfinite(e.Lambda1)) << e.Lambda1;
  ASSERT_TRUE(std::isfinite(e.Lambda2)) << e.Lambda2;
  EXPECT_NEAR(e.Lambda1 + e.Lambda2, reference, 1e-9 * std::max(1.0, std::fabs(reference)));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SumRule,
    ::testing::Values(
        // Chaotic, -0.500013 per second, cut in the middle of a stretch between two
        // orthonormalizations as a stop or a fault cuts a run. (The first 400 seconds of the
        // default run: RunMeasurer.DefaultRunIsChaotic.)
        TSumRuleCase{"CutAtAnArbitraryStep", 2.0, 1.5, 634567, 133333},
        TSumRuleCase{"ShorterThanOneStretch", 2.0, 1.15, 1500, 1000},
        TSumRuleCase{"StrongDamping", 0.37, 1.15, 300000, 0},
        // The pendulum gains energy: areas grow.
        TSumRuleCase{"NegativeQuality", -3.0, 1.15, 300000, 5000},
        // h/q = 2: each step turns areas over (det = -1) and keeps their size.
        TSumRuleCase{"DeterminantMinusOne", 5e-5, 1.15, 200000, 1000},
        // 1 - h/q = 1e-4: every step shrinks areas ten thousand times; the stretches between
        // orthonormalizations shorten so that the second direction survives.
        TSumRuleCase{"NearlySingular", 1.0001e-4, 1.15, 50000, 100}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LyapunovMeasure, AMapThatCollapsesAreasHasLambda2MinusInfinity) {
  // q = h: 1 - h/q = 0, every step maps the plane onto a line.
  const TLyapunovExponents e = MeasureSteps(Pendulum(1.15, StepSize, 100), 20000);
  EXPECT_TRUE(std::isfinite(e.Lambda1));
  EXPECT_EQ(e.Lambda2, -INFINITY);
  EXPECT_EQ(e.SumReference, -INFINITY);
}

TEST(LyapunovMeasure, StretchesShortenWhereTheMapStretchesOrShrinksStrongly) {
  EXPECT_EQ(TLyapunovMeasure(Pendulum(1.15, 2.0, 0)).NormalizationInterval(), 1000);
  EXPECT_EQ(TLyapunovMeasure(Pendulum(1.15, -2.0, 0)).NormalizationInterval(), 1000);
  // |1 - h/q| = 9: a thousand steps would grow a vector by 9^1000 and overflow.
  const TRunParameters stretching = Pendulum(1.15, 1e-5, 0);
  TLyapunovMeasure measure(stretching);
  EXPECT_LT(measure.NormalizationInterval(), 10);
  EXPECT_GE(measure.NormalizationInterval(), 1);
  // The run itself overflows within a few hundred steps; the measure, fed any angles, not.
  for (int i = 0; i < 100000; ++i) measure.OnStep(0.001 * i);
  const TLyapunovExponents e = measure.Result();
  EXPECT_TRUE(std::isfinite(e.Lambda1));
  EXPECT_NEAR(e.Lambda1 + e.Lambda2, std::log(9.0) / StepSize, 1e-9 * std::log(9.0) / StepSize);
  // q = 0 never gets a step (the run faults at once), but must not break the measure.
  EXPECT_EQ(TLyapunovMeasure(Pendulum(1.15, 0.0, 0)).NormalizationInterval(), 1);
}

TEST(LyapunovMeasure, NothingIsMeasuredDuringTheSkippedSteps) {
  const TLyapunovExponents e = MeasureSteps(Pendulum(1.15, 2.0, 5000), 5000);
  EXPECT_EQ(e.MeasuredSteps, 0);
  EXPECT_TRUE(std::isnan(e.Lambda1));
  EXPECT_TRUE(std::isnan(e.Lambda2));
  EXPECT_TRUE(std::isnan(e.Lambda1Error));
  EXPECT_EQ(e.MeasuredPeriods, 0.0);
  // One step more is measured.
  EXPECT_EQ(MeasureSteps(Pendulum(1.15, 2.0, 5000), 5001).MeasuredSteps, 1);
}

TEST(LyapunovMeasure, CountsTheDrivePeriodsAfterTheSkippedSteps) {
  // A drive period of 2 pi / 0.6666666 s is 94247.78 steps of 1e-4 s.
  EXPECT_NEAR(MeasureSteps(Pendulum(1.15, 2.0, 5000), 5000 + 942478).MeasuredPeriods, 10.0, 1e-5);
  // Without a drive there are no periods to count, whatever the steps.
  TRunParameters undriven = Pendulum(1.15, 2.0, 0);
  undriven.DriveFrequency = 0;
  EXPECT_EQ(MeasureSteps(undriven, 20000).MeasuredPeriods, 0.0);
}

TEST(LyapunovMeasure, TheErrorNeedsTenBatchesOfADrivePeriodEach) {
  // 50 seconds: batches of at most 5 s, shorter than the drive period (9.42 s). (A run long
  // enough for the error: RunMeasurer.DefaultRunIsChaotic.)
  EXPECT_TRUE(std::isnan(MeasureSteps(Pendulum(1.15, 2.0, 0), 500000).Lambda1Error));
}

TEST(LyapunovMeasure, ResultCanBeTakenAgainAsTheRunGoesOn) {
  const TRunParameters params = Pendulum(1.15, 2.0, 1000);
  TLyapunovMeasure measure(params), reference(params);
  TPendulumStepper stepper(params, StartState(params));
  for (int i = 0; i < 200000; ++i) {
    stepper.Step();
    measure.OnStep(stepper.State().Theta);
    reference.OnStep(stepper.State().Theta);
    if (i % 77777 == 0) measure.Result();  // a look in the middle changes nothing
  }
  EXPECT_EQ(measure.Result().Lambda1, reference.Result().Lambda1);
  EXPECT_EQ(measure.Result().Lambda2, reference.Result().Lambda2);
}

// ---- lambda1 against an independent computation.

/// The exponents written out plainly: the step kept in long double (the run rounds to double),
/// the Jacobian in long double with the x87 cosine, Gram-Schmidt every `interval` steps.
std::pair<long double, long double> PlainExponents(const TRunParameters& p, int steps, int skipped,
                                                   int interval) {
  const long double h = 0.0001L, q = p.QualityFactor, a = 1 - h / q;
  long double theta = p.ThetaStart, omega = p.OmegaStart + 0.00001L, phase = 0;
  long double u[2] = {1, 0}, v[2] = {0, 1}, sum1 = 0, sum2 = 0;
  for (int n = 1; n <= steps; ++n) {
    phase += h * p.DriveFrequency;
    const long double omegaOld = omega;
    theta += h * omegaOld;
    omega = omegaOld * a - Sin(theta) * h + Cos(phase) * (p.ForceAmplitude * h);
    const long double c = Cos(theta);
    const long double j[2][2] = {{1, h}, {-h * c, a - h * h * c}};
    const long double u0 = j[0][0] * u[0] + j[0][1] * u[1], u1 = j[1][0] * u[0] + j[1][1] * u[1];
    const long double v0 = j[0][0] * v[0] + j[0][1] * v[1], v1 = j[1][0] * v[0] + j[1][1] * v[1];
    u[0] = u0, u[1] = u1, v[0] = v0, v[1] = v1;
    if (n % interval == 0 || n == skipped || n == steps) {
      const long double r11 = std::sqrt(u[0] * u[0] + u[1] * u[1]);
      u[0] /= r11, u[1] /= r11;
      const long double r12 = u[0] * v[0] + u[1] * v[1];
      v[0] -= r12 * u[0], v[1] -= r12 * u[1];
      const long double r22 = std::sqrt(v[0] * v[0] + v[1] * v[1]);
      v[0] /= r22, v[1] /= r22;
      if (n > skipped) sum1 += std::log(r11), sum2 += std::log(r22);
    }
  }
  const long double time = (steps - skipped) * h;
  return {sum1 / time, sum2 / time};
}

struct TAgreementCase {
  const char* Name;
  double Amplitude;
  double Quality;
};

class AgreesWithPlainComputation : public ::testing::TestWithParam<TAgreementCase> {};

TEST_P(AgreesWithPlainComputation, OverAShortRun) {
  // 20 seconds: short enough for the two trajectories (one rounded to double at every step,
  // one not) to stay together even where the motion is chaotic.
  constexpr int kSteps = 200000, kSkipped = 20000;
  const TRunParameters params = Pendulum(GetParam().Amplitude, GetParam().Quality, kSkipped);
  const TLyapunovExponents e = MeasureSteps(params, kSteps);
  const auto [lambda1, lambda2] = PlainExponents(params, kSteps, kSkipped, 137);
  // They agree to about 1e-11 per second; the cosine of the angle before the step instead of
  // after it would be 5e-6 off.
  EXPECT_NEAR(e.Lambda1, static_cast<double>(lambda1), 1e-9) << static_cast<double>(lambda1);
  EXPECT_NEAR(e.Lambda2, static_cast<double>(lambda2), 1e-9) << static_cast<double>(lambda2);
}

INSTANTIATE_TEST_SUITE_P(Regimes, AgreesWithPlainComputation,
                         ::testing::Values(TAgreementCase{"Chaos", 1.15, 2.0},
                                           TAgreementCase{"PeriodOne", 0.9, 2.0},
                                           TAgreementCase{"Rotation", 1.35, 2.0},
                                           TAgreementCase{"NegativeQuality", 1.15, -3.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The tangent's own cosine.

TEST(TangentCosine, AgreesWithTheLibraryCosine) {
  const double samples[] = {0.0,
                            0.5,
                            0.7853981633974483,
                            0.7853981633974484,
                            1.0,
                            1.5707963267948966,
                            2.0,
                            3.141592653589793,
                            -3.0,
                            10.0,
                            -100.0,
                            1000.0,
                            123456.789,
                            -1647098.0};
  for (const double x : samples) EXPECT_NEAR(TangentCosine(x), std::cos(x), 3e-16) << x;
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> near(-10.0, 10.0), far(-1.6e6, 1.6e6);
  double worst = 0;
  for (int i = 0; i < 100000; ++i) {
    const double x = i % 2 ? near(random) : far(random);
    worst = std::max(worst, std::fabs(TangentCosine(x) - std::cos(x)));
  }
  EXPECT_LT(worst, 3e-16);
}

TEST(TangentCosine, HugeAnglesFollowTheRunsSine) {
  // Beyond the reduction's range the library computes it.
  EXPECT_EQ(TangentCosine(2e6), std::cos(2e6));
  EXPECT_EQ(TangentCosine(-1e18), std::cos(-1e18));
  // From 2^63 on the run's sine is 0, and so is the derivative of its map.
  EXPECT_EQ(TangentCosine(0x1p63), 0.0);
  EXPECT_EQ(TangentCosine(-1e300), 0.0);
  EXPECT_EQ(TangentCosine(INFINITY), 0.0);
}

}  // namespace
}  // namespace swaylab
