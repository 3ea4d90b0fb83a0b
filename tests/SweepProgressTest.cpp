#include "sweep/SweepProgress.h"

#include <gtest/gtest.h>

#include <optional>

namespace swaylab {
namespace {

TEST(SweepProgress, TimeLeftAtTheSamePaceOnlyOnceItCanBeTold) {
  struct TCase {
    double Elapsed, Fraction;
    std::optional<double> Left;
  };
  const TCase cases[] = {
      {10, 0.25, 30},             // a quarter in 10 s: three quarters in 30 s more
      {3, 0.01, 297},             // from the first percent on
      {3, 0.0099, std::nullopt},  // too early to tell
      {0, 0, std::nullopt},
      {50, 1, std::nullopt},  // all done
  };
  for (const TCase& c : cases) {
    const std::optional<double> left = SecondsLeft(c.Elapsed, c.Fraction);
    ASSERT_EQ(left.has_value(), c.Left.has_value()) << c.Fraction;
    if (left) {
      EXPECT_DOUBLE_EQ(*left, *c.Left) << c.Fraction;
    }
  }
}

TEST(SweepProgress, DurationsAsHoursMinutesAndSeconds) {
  EXPECT_EQ(FormatDuration(0), "0:00:00");
  EXPECT_EQ(FormatDuration(65.4), "0:01:05");
  EXPECT_EQ(FormatDuration(59.5), "0:01:00");  // rounded to the nearest second
  EXPECT_EQ(FormatDuration(3600 * 27 + 62), "27:01:02");
  EXPECT_EQ(FormatDuration(-3), "0:00:00");
}

}  // namespace
}  // namespace swaylab
