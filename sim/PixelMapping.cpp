/*
 * Turns a pendulum state into a phase-plane pixel: the angle is folded first, the horizontal pixel
 * comes from the folded value, and each coordinate is rounded to 64 bits before it is cut to 32.
 */
#include "PixelMapping.h"

#include <cmath>

#include "runtime/X87Math.h"
#include "sim/RunParameters.h"

namespace swaylab {

double ReduceAngle(double theta) {
  constexpr long double P = PiValue;
  constexpr long double kDivisor = 3.14159L;
  if (-P <= theta && theta <= P) return theta;
  const long double n = Int(std::fabs(theta / kDivisor));
  const bool odd = std::fmod(n, 2.0L) == 1.0L;
  long double reduced;
  if (theta > P) {
    reduced = theta - n * P;
    // An odd count needs one more half turn to make whole turns: 4 has n = 1 and becomes 4 - 2
    // PiValue, about -2.28.
    if (odd) reduced = reduced - P;
  } else {
    reduced = n * P + theta;
    if (odd) reduced = reduced + P;
  }
  return StoreDouble(reduced);
}

namespace {

/// Keeps the low 32 bits of a 64-bit pixel value.
std::int32_t Low32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

TPixelPosition MapToPixel(double theta, double omega, double verticalScale) {
  TPixelPosition position;
  position.ThetaPlot = ReduceAngle(theta);
  position.PixelX =
      Low32(kOriginX + static_cast<std::uint64_t>(Round(kPixelsPerRadian * position.ThetaPlot)));
  // At scale 10, omega 0.014 gives b = 1 and moves the point 10 pixels, not 14.
  const std::int64_t b = Round(kPixelsPerRadianPerSecond * omega);  // whole pixels before the scale
  position.PixelY = Low32(Round(kOriginY - static_cast<long double>(b) * verticalScale));
  return position;
}

}  // namespace swaylab
