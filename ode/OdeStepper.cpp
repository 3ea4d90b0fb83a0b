#include "OdeStepper.h"

#include <cmath>

#include "Engine.h"
#include "LaneFaults.h"
#include "LaneKernel.h"
#include "runtime/FloatFaults.h"

namespace swaylab {

TOdeStepper::TOdeStepper(const TRunParameters& params, int stepsPerPeriod)
    : params_(params),
      grid_(params.DriveFrequency, params.SectionPosition, stepsPerPeriod),
      lastStep_(grid_.LastStepWithin(static_cast<long double>(params.TotalSteps) * StepSize)),
      firstRow_(grid_.FirstStepFrom(static_cast<long double>(params.SkippedSteps) * StepSize)) {
  static_assert(std::tuple_size_v<decltype(theta_)> % kVectorsInFlight == 0);
  CheckEngineSettings({TEngine::Ode, stepsPerPeriod});
  theta_[0] = params.ThetaStart;
  omega_[0] = params.OmegaStart;
  inverseQuality_[0] = 1.0 / params.QualityFactor;
  amplitude_[0] = params.ForceAmplitude;
}

double TOdeStepper::Theta() const { return UnwrappedAngle(theta_[0], turns_[0]); }

bool TOdeStepper::Step() {
  if (Finished()) return false;
  TLaneBlock lane;
  lane.Theta = theta_.data();
  lane.Turns = turns_.data();
  lane.Omega = omega_.data();
  lane.InverseQuality = inverseQuality_.data();
  lane.Amplitude = amplitude_.data();
  lane.Count = theta_.size();
  const double startTheta = theta_[0], startOmega = omega_[0];
  AdvanceLanesScalar(lane, grid_.StepsAfter(k_, 1));
  ++k_;
  if (!FiniteState(theta_[0], omega_[0])) {
    faulted_ = true;
    throw EFloatingPointFault(LaneFault(inverseQuality_[0], startTheta, startOmega));
  }
  if (!grid_.IsSectionStep(k_) || k_ < firstRow_ || k_ > lastStep_) return false;
  try {
    row_ = grid_.RowAt(k_, Theta(), omega_[0], params_.VerticalScale);
  } catch (...) {
    faulted_ = true;
    throw;
  }
  return true;
}

}  // namespace swaylab
