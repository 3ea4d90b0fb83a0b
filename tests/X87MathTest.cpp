/*
 * Checks the extended-precision arithmetic helpers and the text of the error box against fixed
 * values. The numeric tests compare results exactly where the value is known, and otherwise expect
 * a particular exception type. They lean on the 64-bit significand of the x87 long double, so
 * several literals differ from their neighbours only in bits a double cannot hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/ErrorBoxText.h"
#include "runtime/X87Math.h"

namespace swaylab {
namespace {

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2 and 284.5 gives 284. The lower
// limit -2^63 is itself a valid result.
TEST(X87Math, RoundGoesToNearestWithTiesToEven) {
  const std::pair<long double, std::int64_t> cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {59.5L, 60},
      {284.5L, 284},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.6L, -3},
      {0.49999999999999999L, 0},
      {-0x1p63L, std::numeric_limits<std::int64_t>::min()}};
  for (const auto& [value, rounded] : cases)
    EXPECT_EQ(Round(value), rounded) << static_cast<double>(value);
}

// The value 2^63 - 0.5 is exact in a long double. Round takes it up to 2^63, one past the largest
// integer, while Trunc drops the half and still fits.
TEST(X87Math, RoundAndTruncFailOutsideTheIntegerRange) {
  const long double invalid[] = {0x1p63L,
                                 -0x1p63L - 1.0L,
                                 0x1p63L - 0.5L,
                                 1e300L,
                                 std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::infinity()};
  for (const long double value : invalid) {
    EXPECT_THROW(Round(value), EInvalidOp) << static_cast<double>(value);
    if (value != 0x1p63L - 0.5L) {
      EXPECT_THROW(Trunc(value), EInvalidOp) << static_cast<double>(value);
    }
  }
  EXPECT_EQ(Trunc(0x1p63L - 0.5L), 0x7FFFFFFFFFFFFFFFLL);
}

// Int returns a floating value, so 1e30 passes through although no 64-bit integer holds it.
TEST(X87Math, TruncAndIntGoTowardZero) {
  EXPECT_EQ(Trunc(2.9L), 2);
  EXPECT_EQ(Trunc(-2.9L), -2);
  EXPECT_EQ(Int(-7.99L), -7.0L);
  EXPECT_EQ(Int(1e30L), 1e30L);
}

TEST(X87Math, SineAndCosineAreTheX87Instructions) {
  EXPECT_EQ(Sin(0.0L), 0.0L);
  EXPECT_EQ(Cos(0.0L), 1.0L);
  EXPECT_NEAR(static_cast<double>(Sin(1.0L)), std::sin(1.0), 1e-16);
  // fsin reduces with its own 66-bit pi, so next to a multiple of pi it parts from the true
  // sine (1.2246467991473532e-16 here) and from the C library's sinl.
  const double nearPi = 3.141592653589793;
  // The two sines differ by about 4e-21, so a tolerance of 1e-27 tells them apart.
  EXPECT_NEAR(static_cast<double>(Sin(nearPi)), 1.2246063538223773e-16, 1e-27);
  EXPECT_NE(Sin(nearPi), sinl(nearPi));
}

TEST(X87Math, SineAndCosineGiveZeroFromTwoToTheSixtyThree) {
  for (const long double x : {0x1p63L, -0x1p63L, 1e300L}) {
    EXPECT_EQ(Sin(x), 0.0L);
    EXPECT_EQ(Cos(x), 0.0L);
    EXPECT_EQ(Sin(static_cast<double>(x)), 0.0L);
    EXPECT_EQ(Cos(static_cast<double>(x)), 0.0L);
  }
  EXPECT_NE(Sin(0x1p62L), 0.0L);
}

// 1 + 2^-60 is exact as a long double but falls back to 1 as a double, whose step there is 2^-52.
TEST(X87Math, StoreDoubleRoundsAndRaisesOverflow) {
  EXPECT_EQ(StoreDouble(1.0L + 0x1p-60L), 1.0);
  EXPECT_EQ(StoreDouble(1e-320L), 1e-320);  // a denormal passes silently
  EXPECT_EQ(StoreDouble(1e-400L), 0.0);     // and so does underflow to zero
  EXPECT_THROW(StoreDouble(1e400L), EOverflow);
  EXPECT_THROW(StoreDouble(-1e309L), EOverflow);
}

TEST(X87Math, DivideRaisesTheDivisionFaults) {
  EXPECT_EQ(Divide(1.0L, 4.0L), 0.25L);
  EXPECT_THROW(Divide(1.0L, 0.0L), EZeroDivide);
  EXPECT_THROW(Divide(0.0L, 0.0L), EInvalidOp);
}

TEST(X87Math, FaultMessages) {
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EZeroDivide().what(), "Floating point division by zero");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
}

// The last character is compared by its code: blank, comma and dash lie below the period, while
// the slash is one above it and gets a period. An empty message stays empty.
TEST(ErrorBox, TextGetsAPeriodUnlessItEndsInOneOrBelow) {
  const std::pair<const char*, const char*> cases[] = {
      {"Floating point overflow", "Floating point overflow."},
      {"'x' is not a valid integer value", "'x' is not a valid integer value."},
      {"Done.", "Done."},
      {"Ends with a comma,", "Ends with a comma,"},
      {"Ends with a dash -", "Ends with a dash -"},
      {"Ends with a blank ", "Ends with a blank "},
      {"Ends with a slash/", "Ends with a slash/."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(ErrorBoxText(message), text);
}

// The folder goes first, then everything from the first dot, so sway.lab.bin leaves Sway.
TEST(ErrorBox, CaptionIsTheProgramName) {
  EXPECT_EQ(ApplicationTitle("/usr/local/bin/swaylab"), "Swaylab");
  EXPECT_EQ(ApplicationTitle("SWAYLAB.EXE"), "Swaylab");
  EXPECT_EQ(ApplicationTitle("./sway.lab.bin"), "Sway");
  EXPECT_EQ(ApplicationTitle("build/app/swayLab-Debug"), "Swaylab-debug");
}

}  // namespace
}  // namespace swaylab
