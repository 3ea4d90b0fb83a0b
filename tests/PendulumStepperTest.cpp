/*
 * Pins down the pendulum's time step: its first values, its arithmetic to the last bit, its faults
 * and its handling of huge angles. Each test takes DefaultParameters, changes the fields it needs
 * and only then calls StartState, since the start angle and velocity come from those parameters.
 * StepPendulum advances that state in place, while TPendulumStepper is read through State().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "runtime/FloatFaults.h"
#include "sim/PendulumStepper.h"

namespace swaylab {
namespace {

TRunParameters DefaultParameters() { return {1, 1, 0.6666666, 0, 2.0, 1.15, 20000000, 2000, 1, 1}; }

/// Relative agreement to the given number of significant digits.
void ExpectDigits(double actual, double expected, int digits) {
  // The tolerance is relative: 12 digits allow 1e-11 of the expected value. An expected zero would
  // allow no difference at all.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * std::pow(10.0, 1 - digits)) << actual;
}

TEST(PendulumStepper, FirstTwoStepsOfTheDefaultRun) {
  const TRunParameters p = DefaultParameters();
  TPendulumState s = StartState(p);
  EXPECT_EQ(s.Theta, 1.0);
  EXPECT_EQ(s.Omega, 1.00001);
  // The angle moves first, with the old velocity: 1 + 0.0001 * 1.00001 = 1.000100001. The new
  // velocity then uses the sine of this new angle.
  StepPendulum(s, p);
  ExpectDigits(s.DrivePhase, 0.00006666666, 12);
  ExpectDigits(s.Theta, 1.000100001, 12);
  ExpectDigits(s.Omega, 0.999990846999, 12);
  StepPendulum(s, p);
  ExpectDigits(s.DrivePhase, 0.00013333332, 12);
  ExpectDigits(s.Theta, 1.00020000008, 12);
  ExpectDigits(s.Omega, 0.999971689552, 12);
}

TEST(PendulumStepper, PlainDoubleArithmeticDiffersAfterOneStep) {
  const TRunParameters p = DefaultParameters();
  TPendulumState s = StartState(p);
  StepPendulum(s, p);
  const double h = StepSize, omegaOld = 1.00001;
  const double theta = 1.0 + h * omegaOld;
  // The same formula in plain double. The velocity must differ from it, though by less than 1e-15,
  // so a stepper reduced to double intermediates fails here.
  const double plainOmega = std::cos(h * p.DriveFrequency) * (p.ForceAmplitude * h) +
                            ((omegaOld - (h / p.QualityFactor) * omegaOld) - std::sin(theta) * h);
  EXPECT_EQ(s.Theta, theta);
  EXPECT_NE(s.Omega, plainOmega);
  EXPECT_NEAR(s.Omega, plainOmega, 1e-15);
}

/// The stepper's fast path must give the same bits as the checked, step-by-step form.
TEST(PendulumStepper, FastStepsMatchCheckedSteps) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(-3.0, 3.0);
  for (int trial = 0; trial < 20; ++trial) {
    TRunParameters p = DefaultParameters();
    p.ThetaStart = uniform(random);
    p.OmegaStart = uniform(random);
    p.DriveFrequency = uniform(random);
    // The shift gives qualities from 0.5 to 6.5, clear of the zero that raises EZeroDivide.
    p.QualityFactor = uniform(random) + 3.5;
    p.ForceAmplitude = uniform(random);
    TPendulumStepper fast(p, StartState(p)), checked(p, StartState(p));
    for (int i = 0; i < 20000; ++i) {
      fast.Step();
      checked.CheckedStep();
    }
    EXPECT_EQ(fast.State().Theta, checked.State().Theta);
    EXPECT_EQ(fast.State().Omega, checked.State().Omega);
    EXPECT_EQ(fast.State().DrivePhase, checked.State().DrivePhase);
  }
}

TEST(PendulumStepper, FreePendulumOnlyFeelsGravityAndSlowDecay) {
  TRunParameters p = DefaultParameters();
  p.ForceAmplitude = 0;
  p.QualityFactor = 1e300;
  TPendulumState s = StartState(p);
  StepPendulum(s, p);
  const long double h = StepSize;
  // Sin takes the angle after the step, as the stepper does; the sum is rounded to double once, at
  // the end.
  EXPECT_EQ(s.Omega, static_cast<double>((1.00001L - (h / 1e300L) * 1.00001L) - Sin(s.Theta) * h));
}

TEST(PendulumStepper, ZeroQualityDividesByZeroInTheFirstStep) {
  TRunParameters p = DefaultParameters();
  p.QualityFactor = 0;
  TPendulumState s = StartState(p);
  EXPECT_THROW(StepPendulum(s, p), EZeroDivide);
}

TEST(PendulumStepper, OverflowingStoresRaiseOverflow) {
  TRunParameters p = DefaultParameters();
  // The step adds 0.0001 * 1e308 = 1e304, and 1.7977e308 is just past the largest double, about
  // 1.79769e308.
  p.ThetaStart = 1.7976e308;
  p.OmegaStart = 1e308;  // the angle's store overflows first, before the zero quality factor
  p.QualityFactor = 0;
  TPendulumState s = StartState(p);
  EXPECT_THROW(StepPendulum(s, p), EOverflow);

  p = DefaultParameters();
  p.QualityFactor = 1e-320;  // h / q * omega beyond the double range
  s = StartState(p);
  EXPECT_THROW(StepPendulum(s, p), EOverflow);

  p = DefaultParameters();
  p.DriveFrequency = 1.7e308;  // the phase overflows after a few steps
  TPendulumStepper stepper(p, StartState(p));
  int steps = 0;
  EXPECT_THROW(
      while (steps < 100000) {
        // A step that throws is not counted, so steps ends as the number of completed ones.
        stepper.Step();
        ++steps;
      },
      EOverflow);
  EXPECT_EQ(steps, 10574);  // the 10,575th phase, 10575 * 1.7e304, is beyond the double range
}

TEST(PendulumStepper, HugeAnglesTakeZeroSine) {
  TRunParameters p = DefaultParameters();
  p.ThetaStart = 1e19;
  p.OmegaStart = 0;
  p.ForceAmplitude = 0;
  TPendulumState s = StartState(p);
  StepPendulum(s, p);
  const long double h = StepSize, omega0 = static_cast<double>(OmegaNudge);
  // No gravity term: only the damping at quality 2 acts on the nudge that StartState adds to the
  // zero velocity.
  EXPECT_EQ(s.Omega, static_cast<double>(omega0 - (h / 2.0L) * omega0));
}

}  // namespace
}  // namespace swaylab
