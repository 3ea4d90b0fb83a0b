/// \brief A second pendulum started a hair away from the first, and how far apart the two
/// drift: chaos shown as two nearby starts that part at the rate λ₁.
#pragma once

#include <cstdint>

#include "SteppedRun.h"

namespace swaylab {

/// The second pendulum starts this much further in θ0 than the first.
inline constexpr double kNeighbourOffset = 1e-6;

/// The run of the same parameters, section and engine from θ0 + kNeighbourOffset, kept at the
/// step of the first run.
class TNeighbourRun {
 public:
  /// Throws what the run throws before its first step.
  TNeighbourRun(const TRunParameters& params, TSectionKind section, TEngineSettings engine);

  /// Makes the steps up to `stepsDone` steps in all (the first run's count). A fault stops the
  /// second pendulum where it came; the first goes on.
  void CatchUp(std::int64_t stepsDone);
  const TPendulumState& State() const { return run_.State(); }
  bool Faulted() const { return run_.Faulted(); }

 private:
  TSteppedRun run_;
};

/// The distance of two states in the phase plane, the angle never wrapped:
/// sqrt(Δθ² + Δω²).
double PhaseDistance(const TPendulumState& a, const TPendulumState& b);

/// λ₁ per second of the pendulum's equation with these parameters, on its attractor: RK4 at the
/// default steps a period, measured over kLambdaPeriods drive periods after kTransientPeriods.
/// NaN where the equation cannot run (no drive period, a fault). Some tens of milliseconds.
double AttractorLambda1(const TRunParameters& params);
inline constexpr int kTransientPeriods = 100;
inline constexpr int kLambdaPeriods = 1000;

}  // namespace swaylab
