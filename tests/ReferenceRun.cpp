/*
 * Computes a pendulum run with a plain loop, for tests to compare against. A step advances the
 * state, records the progress, maps the state to a pixel and, once the skipped steps are over,
 * applies the section test. An ERuntimeError ends the run, and the outcome keeps what was gathered
 * before it.
 */
#include "ReferenceRun.h"

#include <cmath>

#include "runtime/FloatFaults.h"
#include "runtime/X87Math.h"
#include "sim/PendulumStepper.h"
#include "sim/PixelMapping.h"

namespace swaylab::test {
namespace {

constexpr long double h = StepSize;

/// The step in its stated order: phase, angle, then the angular velocity.
void PlainStep(TPendulumState& s, const TRunParameters& p) {
  // The order matters: the angle advances with the old Omega, while Sin and Cos below take the new
  // angle and phase.
  s.DrivePhase = StoreDouble(s.DrivePhase + h * p.DriveFrequency);
  const long double omegaOld = s.Omega;
  s.Theta = StoreDouble(s.Theta + h * omegaOld);
  const long double partial = (omegaOld - Divide(h, p.QualityFactor) * omegaOld) - Sin(s.Theta) * h;
  s.Omega =
      StoreDouble(Cos(s.DrivePhase) * (static_cast<long double>(p.ForceAmplitude) * h) + partial);
}

bool PlainSectionTest(double sectionTime, const TRunParameters& p) {
  const double argument = StoreDouble(static_cast<long double>(p.DriveFrequency) * sectionTime);
  // Both cosines are narrowed to double before the subtraction, which is itself done in long
  // double; other rounding could flip a result near the tolerance.
  const double c1 = static_cast<double>(Cos(argument));
  const double c2 = static_cast<double>(Cos(p.SectionPosition));
  return std::fabs(static_cast<long double>(c1) - c2) < SectionTolerance;
}

}  // namespace

TReferenceOutcome RunReference(const TParameterSource& source) {
  TReferenceOutcome outcome;
  try {
    const TRunParameters p = ReadRunParameters(source);
    TPendulumState state = StartState(p);
    double sectionTime = 0;
    // The end is inclusive: a total of 3 takes four steps, with progress 0, 33, 67, 100.
    for (std::int64_t i = 0; i <= p.TotalSteps; ++i) {
      outcome.FaultStep = i;  // kept only if this step faults
      PlainStep(state, p);
      outcome.Progress.push_back(
          static_cast<int>(Round(Divide(static_cast<long double>(i), p.TotalSteps) * 100.0L)));
      const TPixelPosition pixel = MapToPixel(state.Theta, state.Omega, p.VerticalScale);
      // Time is summed with rounding at each step, skipped ones too; i * h could differ in the
      // last bits.
      sectionTime = StoreDouble(sectionTime + h);
      if (i >= p.SkippedSteps && PlainSectionTest(sectionTime, p))
        outcome.SectionSteps.push_back({i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot,
                                        pixel.PixelX, pixel.PixelY});
    }
    outcome.FaultStep = -1;
  } catch (const ERuntimeError& error) {
    outcome.Fault = error.what();
  }
  return outcome;
}

}  // namespace swaylab::test
