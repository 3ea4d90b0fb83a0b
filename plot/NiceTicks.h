/// \brief Round tick values for an axis, for any finite range.
#pragma once

#include <vector>

namespace swaylab {

/// The ticks of an axis and the round step between them.
struct TTicks {
  std::vector<double> Values;  // ascending
  double Step = 0;
};

/// Up to about `count` round values (multiples of 1, 2, 2.5 or 5 times a power of ten) covering
/// [low, high]. The step is never finer than a few units in the last place of the ends, so the
/// ticks are distinct doubles and their number stays near `count` for any finite range, from
/// one whose ends are neighbouring doubles to -DBL_MAX..DBL_MAX. A range too narrow for a round
/// value between its ends, a single value among them, gets one tick in its middle. No ticks for
/// an empty or non-finite range.
TTicks NiceTicks(double low, double high, int count);

}  // namespace swaylab
