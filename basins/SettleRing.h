/// \brief A start's latest section points, and whether they have settled on a periodic orbit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "Attractor.h"
#include "BasinSettings.h"

namespace swaylab {

/// Fed one section point per drive period. The points have settled with period p (the smallest
/// p <= kMostAttractorPeriod for which this holds) when each of the latest kSettleCycles × p
/// points lies within kSettleTolerance of the point p periods before it, the angles modulo 2π,
/// and each cycle's largest difference is below the one of the cycle before (unless one is
/// below kSettleNoise): the start is closing in on a periodic orbit, not leaving one.
class TSettleRing {
 public:
  void Reset() { stored_ = 0; }
  /// A point: the angle within a half turn of 0, the whole turns apart, and ω.
  void Add(double theta, double turns, double omega);
  /// The orbit the points settled on, or nothing yet.
  std::optional<TAttractorOrbit> Settled() const;

 private:
  static constexpr int kSize = (kSettleCycles + 1) * kMostAttractorPeriod;
  struct TEntry {
    TSectionPoint Point;
    double Theta = 0;  // as the lane holds it, within a half turn
    double Turns = 0;
  };
  const TEntry& Latest(int back) const { return ring_[(next_ - 1 - back + 2 * kSize) % kSize]; }
  bool Repeats(int period) const;

  std::array<TEntry, kSize> ring_{};
  int next_ = 0;
  int stored_ = 0;
};

}  // namespace swaylab
