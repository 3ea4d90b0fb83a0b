#include "OdeStepper.h"

#include <cmath>

#include "Engine.h"
#include "LaneKernel.h"
#include "runtime/FloatFaults.h"
#include "sim/PixelMapping.h"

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

bool TOdeStepper::Step() {
  if (Finished()) return false;
  // Step 1 has its own drive; every later one takes the grid's table, as RunOde's stretches do.
  TDriveSteps drive{grid_.FirstStart(), grid_.FirstMiddle(), grid_.FirstEnd(),
                    grid_.FirstStepSize(), 1};
  if (k_ > 0) {
    const int index = grid_.PhaseIndex(k_ + 1);
    drive = {grid_.Start().data() + index, grid_.Middle().data() + index,
             grid_.End().data() + index, grid_.StepSize(), 1};
  }
  TLaneBlock lane;
  lane.Theta = theta_.data();
  lane.Omega = omega_.data();
  lane.InverseQuality = inverseQuality_.data();
  lane.Amplitude = amplitude_.data();
  lane.Count = theta_.size();
  AdvanceLanesScalar(lane, drive);
  ++k_;
  const double theta = theta_[0], omega = omega_[0];
  if (!std::isfinite(theta) || !std::isfinite(omega)) {
    faulted_ = true;
    if (std::isnan(theta) || std::isnan(omega)) throw EInvalidOp();
    throw EOverflow();
  }
  if (!grid_.IsSectionStep(k_) || k_ < firstRow_ || k_ > lastStep_) return false;
  try {
    const TPixelPosition pixel = MapToPixel(theta, omega, params_.VerticalScale);
    row_ = {k_, grid_.TimeOf(k_), theta, omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY};
  } catch (...) {
    faulted_ = true;
    throw;
  }
  return true;
}

}  // namespace swaylab
