/*
 * Moves one scalar lane along its drive grid a step at a time, keeps the last row, and stops for
 * good after a fault or the last step.
 */
#include "OdeStepper.h"

#include "Engine.h"
#include "runtime/FloatFaults.h"

namespace swaylab {

TOdeStepper::TOdeStepper(const TRunParameters& params, int stepsPerPeriod)
    : params_(params),
      grid_(params.DriveFrequency, params.SectionPosition, stepsPerPeriod),
      lastStep_(grid_.LastStepOf(params)),
      firstRow_(grid_.FirstRowOf(params)),
      lane_(params.ThetaStart, params.OmegaStart, 1.0 / params.QualityFactor,
            params.ForceAmplitude) {
  CheckEngineSettings({TEngine::Ode, stepsPerPeriod});
}

bool TOdeStepper::Step() {
  if (Finished()) return false;
  std::optional<std::string> fault = lane_.Step(grid_.StepsAfter(k_, 1));
  // Counted before the throw, so that StepsMade() names the step in which the fault came.
  ++k_;
  if (fault) {
    faulted_ = true;
    throw EFloatingPointFault(*fault);
  }
  if (!grid_.IsSectionStep(k_) || k_ < firstRow_ || k_ > lastStep_) return false;
  try {
    row_ = grid_.RowAt(k_, lane_.Theta(), lane_.Omega(), params_.VerticalScale);
  } catch (...) {
    faulted_ = true;
    throw;
  }
  return true;
}

}  // namespace swaylab
