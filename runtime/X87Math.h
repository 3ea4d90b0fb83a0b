/// \brief Extended-precision arithmetic helpers: x87 sine and cosine, rounding, checked stores.
///
/// `long double` is the x87 80-bit type (64-bit significand). Every helper here reproduces the
/// exact behaviour of the x87 unit with all faults raised as exceptions, so that a run computes
/// the same bits on every machine.
#pragma once

#include <cmath>
#include <cstdint>

#include "FloatFaults.h"

namespace swaylab {

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "extended precision needs the x87 80-bit long double");

/// fsin/fcos accept arguments below 2^63 in magnitude; beyond that they give 0.
inline constexpr long double kTrigArgumentLimit = 0x1p63L;

/// Sine by the x87 `fsin` instruction (its own argument reduction, not the C library's).
inline long double Sin(long double x) {
  if (!(std::fabs(x) < kTrigArgumentLimit)) [[unlikely]]
    return 0.0L;
  long double result;
  asm("fsin" : "=t"(result) : "0"(x));
  return result;
}

/// Cosine by the x87 `fcos` instruction.
inline long double Cos(long double x) {
  if (!(std::fabs(x) < kTrigArgumentLimit)) [[unlikely]]
    return 0.0L;
  long double result;
  asm("fcos" : "=t"(result) : "0"(x));
  return result;
}

/// fsin and fcos for an argument known to lie within their range (below 2^63 in magnitude),
/// without the test: for the stepper's hot loop, which tests its arguments once per step.
inline long double SinInRange(double x) {
  long double result;
  asm("fsin" : "=t"(result) : "0"(static_cast<long double>(x)));
  return result;
}
inline long double CosInRange(double x) {
  long double result;
  asm("fcos" : "=t"(result) : "0"(static_cast<long double>(x)));
  return result;
}

/// The same as Sin and Cos for a double argument; the range test then runs on the double,
/// beside the x87 work.
inline long double Sin(double x) {
  if (!(std::fabs(x) < static_cast<double>(kTrigArgumentLimit))) [[unlikely]]
    return 0.0L;
  return SinInRange(x);
}

inline long double Cos(double x) {
  if (!(std::fabs(x) < static_cast<double>(kTrigArgumentLimit))) [[unlikely]]
    return 0.0L;
  return CosInRange(x);
}

/// Rounds to an integral value under the x87 control word (nearest, ties to even).
inline long double RoundIntegral(long double x) {
  long double result;
  asm("frndint" : "=t"(result) : "0"(x));
  return result;
}

/// Throws the invalid-operation fault unless an integral value fits a 64-bit integer.
inline std::int64_t ToInt64Checked(long double integral) {
  if (!(integral >= -0x1p63L && integral < 0x1p63L)) throw EInvalidOp();
  return static_cast<std::int64_t>(integral);
}

/// Round: nearest integer, ties to even; NaN or a result outside the 64-bit range is invalid.
inline std::int64_t Round(long double x) { return ToInt64Checked(RoundIntegral(x)); }

/// Trunc: toward zero; NaN or a result outside the 64-bit range is invalid.
inline std::int64_t Trunc(long double x) { return ToInt64Checked(std::trunc(x)); }

/// Int: the integral part toward zero, as a floating value.
inline long double Int(long double x) { return std::trunc(x); }

/// Stores an extended value into a double: rounds to nearest and raises the overflow fault
/// when the rounded value lies beyond the double range. Underflow passes silently.
inline double StoreDouble(long double x) {
  const double stored = static_cast<double>(x);
  if (!std::isfinite(stored)) [[unlikely]] {
    if (std::isnan(stored)) throw EInvalidOp();
    if (!std::isinf(x)) throw EOverflow();
  }
  return stored;
}

/// Extended division with the x87 faults: x/0 is a division by zero, 0/0 is invalid.
inline long double Divide(long double numerator, long double denominator) {
  if (denominator == 0.0L) {
    if (numerator == 0.0L || std::isnan(numerator)) throw EInvalidOp();
    throw EZeroDivide();
  }
  return numerator / denominator;
}

}  // namespace swaylab
