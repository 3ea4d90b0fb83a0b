#include "NiceTicks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace swaylab {

TTicks NiceTicks(double low, double high, int count) {
  TTicks ticks;
  if (!std::isfinite(low) || !std::isfinite(high) || !(low <= high)) return ticks;
  // Halves, so that the width of -DBL_MAX..DBL_MAX does not overflow; halving is exact, so the
  // step wanted is (high - low) / count to the bit wherever that is finite.
  const double wanted = std::min((high / 2 - low / 2) / std::max(count, 1) * 2, DBL_MAX);
  // Steps finer than this would give ticks that round to the same double, and tick indices
  // beyond 2^53, where counting on by one no longer changes a double.
  const double largest = std::max(std::fabs(low), std::fabs(high));
  const double finest = 4 * (largest - std::nextafter(largest, 0.0));
  const double raw = std::max(wanted, finest);
  if (low < high) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    ticks.Step = magnitude;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
      const double step = magnitude * factor;
      if (!std::isfinite(step)) break;  // near DBL_MAX: the widest round step there is
      ticks.Step = step;
      if (step >= raw) break;
    }
    // |first| stays below 2^51 (the step is at least four units in the last place of the ends),
    // so first + i is exact, and the ticks grow by a step each: at most count + 2 of them, or
    // five where the widest step is narrower than wanted.
    const double step = ticks.Step;
    const double first = std::ceil(low / step - 1e-9);
    const double last = high + step * 1e-9;  // infinite near DBL_MAX: the overflow stops there
    for (std::int64_t i = 0;; ++i) {
      const double tick = (first + static_cast<double>(i)) * step;
      if (!std::isfinite(tick) || tick > last) break;
      ticks.Values.push_back(tick == 0 ? 0.0 : tick);
    }
  }
  if (ticks.Values.empty()) ticks.Values.push_back(low / 2 + high / 2);
  return ticks;
}

}  // namespace swaylab
