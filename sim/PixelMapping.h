/// \brief Where a pendulum state lies in the phase plane: angle reduction and pixel mapping.
#pragma once

#include <cstdint>

namespace swaylab {

/// Phase-plane geometry of the points, in client pixels of the main window.
inline constexpr std::int32_t kOriginX = 391;
inline constexpr std::int32_t kOriginY = 333;
/// Pixels per radian across, and per rad/s up at a vertical scale of 1: extended constants, as
/// every literal in an expression.
inline constexpr long double kPixelsPerRadian = 119.0L;
inline constexpr long double kPixelsPerRadianPerSecond = 97.104L;

/// Folds an angle into one turn around zero, with PiValue as the half turn and 3.14159 as the
/// divisor that counts the half turns (so angles just below an odd multiple of PiValue come out
/// just beyond -PiValue, and their mirrors just beyond +PiValue).
double ReduceAngle(double theta);

struct TPixelPosition {
  double ThetaPlot = 0;  // the reduced angle
  std::int32_t PixelX = 0;
  std::int32_t PixelY = 0;
};

/// Maps an angle and angular velocity to the pixel of the phase plane. Rounding a value
/// outside the 64-bit range, or a NaN, is an invalid operation (EInvalidOp); the pixel keeps the
/// low 32 bits of each rounded value.
TPixelPosition MapToPixel(double theta, double omega, double verticalScale);

}  // namespace swaylab
