/// \brief What ends a lane's run: a state that is no longer finite, and its fault's message.
#pragma once
#include <cmath>
#include <string>

#include "runtime/FloatFaults.h"

namespace swaylab {

inline bool FiniteState(double theta, double omega) {
  return std::isfinite(theta) && std::isfinite(omega);
}

/// The fault of a step that left the state not finite, from what it started with: 1 / q of
/// q = 0 is a division by zero, a state that was not a number an invalid operation, and growth
/// from a finite state (an infinity, or the infinities' difference in a stage) an overflow.
inline std::string LaneFault(double inverseQuality, double theta, double omega) {
  if (std::isinf(inverseQuality)) return EZeroDivide().what();
  if (!FiniteState(theta, omega)) return EInvalidOp().what();
  return EOverflow().what();
}

}  // namespace swaylab
