/*
 * Estimates the time left from the pace so far and formats durations.
 */
#include "SweepProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swaylab {

std::optional<double> SecondsLeft(double elapsed, double fraction) {
  // Written as a negated range so that NaN is refused too.
  if (!(fraction >= 0.01 && fraction < 1)) return std::nullopt;
  // After 30 seconds at 0.25, the whole is 120 seconds and 90 are left.
  return elapsed / fraction * (1 - fraction);
}

std::string FormatDuration(double seconds) {
  const long long total = std::llround(std::max(0.0, seconds));
  char text[48];
  // For 3665 seconds this gives 1:01:05; hours are not wrapped into days.
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return text;
}

}  // namespace swaylab
