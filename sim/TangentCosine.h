/// \brief The cosine of the run's angle for the tangent map: plain double arithmetic, inline.
#pragma once

#include <cmath>

namespace swaylab {

/// cos x in double precision, within about one unit in the last place, by a reduction modulo
/// pi/2 in three parts and the classic minimax polynomials on [-pi/4, pi/4].
///
/// It uses only additions and multiplications of doubles (SSE), so it leaves the x87 unit to
/// the run, inlines into a hot loop, and gives the same bits on every x86-64 machine (a library
/// cosine may take another code path on another processor). Beyond |x| = 2^20 pi/2 the
/// reduction would lose digits and the library cosine takes over; from 2^63 on the run's own
/// sine is 0 (see Sin in X87Math.h), so the derivative of its map is 0 too.
inline double TangentCosine(double x) {
  constexpr double kReductionLimit = 1647099.0;  // 2^20 pi/2, rounded down
  constexpr double kTrigLimit = 0x1p63;
  const double size = std::fabs(x);
  if (!(size < kReductionLimit)) [[unlikely]]
    return size < kTrigLimit ? std::cos(x) : 0.0;

  // k = x / (pi/2) rounded to the nearest integer (adding and removing 1.5 * 2^52 rounds).
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kRoundingShift = 0x1.8p52;
  const double k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  // pi/2 in three parts of 33 bits: k * each part is exact for |k| < 2^20.
  constexpr double kHalfPi1 = 1.57079632673412561417e+00;
  constexpr double kHalfPi2 = 6.07710050630396597660e-11;
  constexpr double kHalfPi3 = 2.02226624871116645580e-21;
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double z = r * r;

  const auto cosine = [z] {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    return 1.0 - 0.5 * z + z * z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  };
  const auto sine = [z, r] {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    return r + r * z * (S1 + z * (S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)))));
  };
  // cos(r + k pi/2) by the quadrant k mod 4 (two's complement keeps it right for k < 0).
  switch (static_cast<long>(k) & 3) {
    case 0:
      return cosine();
    case 1:
      return -sine();
    case 2:
      return -cosine();
    default:
      return sine();
  }
}

}  // namespace swaylab
