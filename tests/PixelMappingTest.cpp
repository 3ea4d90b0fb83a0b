/*
 * Checks how an angle and an angular velocity become a pixel: the angle is folded into one turn
 * for the column, the velocity is scaled around row 333. MapToPixel gives the folded angle and
 * both pixels, and ReduceAngle the fold alone. The tables hold the ordinary cases, the later tests
 * the edges: folds near odd multiples of pi, 32-bit wrapping and values too large to round.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/FloatFaults.h"
#include "sim/PixelMapping.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

struct TAngleCase {
  double Theta;
  double ThetaPlot;
  std::int32_t PixelX;
};

TEST(PixelMapping, ReduceAngleFoldsIntoOneTurn) {
  // 4.0 loses a whole turn: 4 - 6.283185308 = -2.283185308. PiValue and -PiValue stay as they are,
  // at the columns 765 and 17.
  const TAngleCase cases[] = {
      {0.5, 0.5, 451},
      {-0.5, -0.5, 331},
      {3.0, 3.0, 748},
      {3.2, -3.083185308, 24},
      {4.0, -2.283185308, 119},
      {-4.0, 2.283185308, 663},
      {7.0, 0.716814692, 476},
      {1000.0, 0.973536028, 507},
      {10000.0, -2.831010336, 54},
      {PiValue, PiValue, 765},
      {0.0, 0.0, 391},
      {-PiValue, -PiValue, 17},
  };
  for (const auto& c : cases) {
    const TPixelPosition position = MapToPixel(c.Theta, 0.0, 1.0);
    EXPECT_NEAR(position.ThetaPlot, c.ThetaPlot, 5e-10) << c.Theta;
    EXPECT_EQ(position.PixelX, c.PixelX) << c.Theta;
  }
}

TEST(PixelMapping, AnglesJustBelowOddMultiplesLandBeyondMinusPi) {
  // The half turns are counted with 3.14159, not with PiValue.
  const double theta = 3 * PiValue - 0.000001;
  // 3 * 3.14159 = 9.42477 lies below theta, 9.424776961, so three half turns count and two whole
  // turns come off, leaving -3.141593654.
  EXPECT_NEAR(ReduceAngle(theta), -PiValue - 0.000001, 1e-12);
  EXPECT_EQ(MapToPixel(theta, 0.0, 1.0).PixelX, 17);
  EXPECT_NEAR(ReduceAngle(-theta), PiValue + 0.000001, 1e-12);
  // Just below 3 * 3.14159 the count is still even and the fold is the ordinary one.
  EXPECT_NEAR(ReduceAngle(3 * 3.14159 - 0.00001), 3 * 3.14159 - 0.00001 - 2 * PiValue, 1e-12);
}

TEST(PixelMapping, ReduceAngleKeepsWholeTurns) {
  for (double theta = -2000.0; theta <= 2000.0; theta += 0.37) {
    const double reduced = ReduceAngle(theta);
    const double turns = (theta - reduced) / (2 * PiValue);
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << theta;
    // Each half turn is counted 2.65e-6 short, about 8.45e-7 of its length, so the overshoot past
    // pi grows with the angle.
    EXPECT_LE(std::fabs(reduced), PiValue + 8.5e-7 * std::fabs(theta)) << theta;
  }
}

struct TOmegaCase {
  double Omega;
  double Scale;
  std::int32_t PixelY;
};

TEST(PixelMapping, PixelYRoundsTheScaledWholePixels) {
  // Velocity 1 is 97.104 pixels, rounded to 97 before scaling: at scale 2 the row is 333 - 2 * 97
  // = 139.
  const TOmegaCase cases[] = {
      {1.0, 1, 236}, {-1.0, 1, 430},  {1.0, 2, 139}, {1.0, 0.5, 284},
      {3.0, 1, 42},  {0.005, 1, 333}, {2.5, 0, 333}, {-0.31095094775409171, 1, 363},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapToPixel(0.0, c.Omega, c.Scale).PixelY, c.PixelY) << c.Omega;
}

TEST(PixelMapping, PixelsKeepTheLow32Bits) {
  // 333 - 97 * 10^8 does not fit 32 bits; the pixel keeps the low 32 bits of the rounded value.
  const std::int64_t full = 333 - 97LL * 100000000LL;
  // The full value is -9699999667; adding 2^33 gives the pixel, -1110065075.
  EXPECT_EQ(MapToPixel(0.0, 1.0, 1e8).PixelY,
            static_cast<std::int32_t>(static_cast<std::uint32_t>(full)));
}

TEST(PixelMapping, UnroundableValuesAreInvalid) {
  EXPECT_THROW(MapToPixel(0.0, 9.6e16, 1.0), EInvalidOp);  // 97.104 * omega beyond 2^63
  // 97.104 * 9.4e16 is about 9.13e18, still below 2^63, and scale 0 keeps the second rounding out
  // of the test.
  EXPECT_NO_THROW(MapToPixel(0.0, 9.4e16, 0.0));
  EXPECT_THROW(MapToPixel(0.0, 1.0, 1e300), EInvalidOp);    // the scaled pixel beyond 2^63
  EXPECT_THROW(MapToPixel(1.7e308, 0.0, 1.0), EInvalidOp);  // the fold of a huge angle
}

}  // namespace
}  // namespace swaylab
