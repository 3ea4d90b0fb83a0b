/// \brief One pendulum on the scalar path, a step at a time: the motion window's run, and the
/// replay that finds the step of a lane's fault.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "LaneFaults.h"
#include "LaneKernel.h"

namespace swaylab {

/// Lane 0 of a block padded to the scalar kernel's multiple, so that its bits are those of the
/// same pendulum in any lane of any path.
class TScalarLane {
 public:
  TScalarLane(double theta, double omega, double inverseQuality, double amplitude) {
    theta_[0] = theta;
    omega_[0] = omega;
    inverseQuality_[0] = inverseQuality;
    amplitude_[0] = amplitude;
  }

  /// One step with this drive (drive.Count must be 1); the fault's message (LaneFault) when it
  /// left the state not finite.
  std::optional<std::string> Step(const TDriveSteps& drive) {
    TLaneBlock lane;
    lane.Theta = theta_.data();
    lane.Turns = turns_.data();
    lane.Omega = omega_.data();
    lane.InverseQuality = inverseQuality_.data();
    lane.Amplitude = amplitude_.data();
    lane.Count = theta_.size();
    const double startTheta = theta_[0], startOmega = omega_[0];
    AdvanceLanesScalar(lane, drive);
    if (FiniteState(theta_[0], omega_[0])) return std::nullopt;
    return LaneFault(inverseQuality_[0], startTheta, startOmega);
  }

  /// The angle reduced to one turn, as a lane holds it.
  double ReducedTheta() const { return theta_[0]; }
  /// The angle as integrated (never wrapped), and ω.
  double Theta() const { return UnwrappedAngle(theta_[0], turns_[0]); }
  double Omega() const { return omega_[0]; }

 private:
  static_assert(kVectorsInFlight == 4);
  std::array<double, kVectorsInFlight> theta_{}, turns_{}, omega_{}, inverseQuality_{},
      amplitude_{};
};

}  // namespace swaylab
