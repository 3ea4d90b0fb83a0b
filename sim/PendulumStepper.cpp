/*
 * Builds a run's first state, rounding the nudged angular velocity to double on storing.
 */
#include "PendulumStepper.h"

namespace swaylab {

TPendulumState StartState(const TRunParameters& params) {
  TPendulumState state;
  state.Theta = params.ThetaStart;
  state.Omega = StoreDouble(params.OmegaStart + OmegaNudge);
  state.DrivePhase = 0;
  return state;
}

}  // namespace swaylab
