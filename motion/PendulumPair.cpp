/*
 * Keeps a second pendulum, started at a slightly shifted angle, level with a first run's step
 * count, and measures how far apart two states lie. The λ₁ estimate shares no state with that
 * pair: it makes a complete run of its own.
 */
#include "PendulumPair.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "ode/OdeGroup.h"
#include "runtime/FloatFaults.h"

namespace swaylab {
namespace {

TRunParameters Neighbour(TRunParameters params) {
  params.ThetaStart += kNeighbourOffset;
  return params;
}

class TNoRows final : public TRunObserver {
 public:
  void OnSectionStep(const TSectionStep&) override {}
};

}  // namespace

TNeighbourRun::TNeighbourRun(const TRunParameters& params, TSectionKind section,
                             TEngineSettings engine)
    : run_(Neighbour(params), section, engine) {}

void TNeighbourRun::CatchUp(std::int64_t stepsDone) {
  try {
    // The run pauses after each section step: on until the count is reached.
    while (run_.StepsDone() < stepsDone && !run_.Finished() && !run_.Faulted())
      run_.Advance(stepsDone - run_.StepsDone());
  } catch (const ERuntimeError&) {
    // Faulted() says so; the state stays where the fault left it.
  }
}

double PhaseDistance(const TPendulumState& a, const TPendulumState& b) {
  // Equal speeds a full turn apart give 2π, about 6.28, not 0.
  return std::hypot(a.Theta - b.Theta, a.Omega - b.Omega);
}

double AttractorLambda1(const TRunParameters& params) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  if (params.DriveFrequency == 0 || !std::isfinite(params.DriveFrequency)) return kNaN;
  const double period = 2 * std::numbers::pi / std::fabs(params.DriveFrequency);
  const double steps = (kTransientPeriods + kLambdaPeriods) * period / StepSize;
  // Written negated so that NaN is refused too; the bound keeps the casts below within 32 bits.
  if (!(steps < 2e9)) return kNaN;  // a drive too slow for the run's step counts
  TRunParameters measured = params;
  measured.TotalSteps = static_cast<std::int32_t>(steps);
  // The total includes these transient steps: 100 of 1100 periods.
  measured.SkippedSteps = static_cast<std::int32_t>(kTransientPeriods * period / StepSize);
  TNoRows rows;
  try {
    const TOdeRunEnd end = RunOde(measured, kDefaultStepsPerPeriod, rows, {}, true);
    if (end.Ending != TRunEnding::Completed || !end.Measures) return kNaN;
    return end.Measures->Lambda1;
  } catch (const ERuntimeError&) {
    return kNaN;
  }
}

}  // namespace swaylab
