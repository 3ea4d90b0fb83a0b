#include "SettleRing.h"

#include <algorithm>
#include <cmath>

namespace swaylab {
namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

/// The angle within [−π, π).
double Reduced(double theta) {
  if (theta >= kPi) return theta - kTwoPi;
  if (theta < -kPi) return theta + kTwoPi;
  return theta;
}
/// The larger of the two coordinates' differences, the angles modulo 2π.
double Difference(const TSectionPoint& a, const TSectionPoint& b) {
  double dTheta = std::fabs(a.Theta - b.Theta);
  dTheta = std::fmin(dTheta, kTwoPi - dTheta);
  return std::fmax(dTheta, std::fabs(a.Omega - b.Omega));
}

}  // namespace

void TSettleRing::Add(double theta, double turns, double omega) {
  ring_[next_] = {{Reduced(theta), omega}, theta, turns};
  next_ = (next_ + 1) % kSize;
  stored_ = std::min(stored_ + 1, kSize);
}

bool TSettleRing::Repeats(int period) const {
  if (stored_ < (kSettleCycles + 1) * period) return false;
  for (int k = 0; k < kSettleCycles * period; ++k)
    if (!PointsMeet(Latest(k).Point, Latest(k + period).Point, kSettleTolerance)) return false;
  // Each cycle's largest difference, from the oldest to the newest: each below the one before.
  double before = 0;
  for (int cycle = kSettleCycles - 1; cycle >= 0; --cycle) {
    double largest = 0;
    for (int k = cycle * period; k < (cycle + 1) * period; ++k)
      largest = std::fmax(largest, Difference(Latest(k).Point, Latest(k + period).Point));
    if (largest <= kSettleNoise) return true;
    if (cycle < kSettleCycles - 1 && !(largest < before)) return false;
    before = largest;
  }
  return true;
}

std::optional<TAttractorOrbit> TSettleRing::Settled() const {
  for (int period = 1; period <= kMostAttractorPeriod; ++period) {
    if (!Repeats(period)) continue;
    TAttractorOrbit orbit;
    orbit.Period = period;
    // The whole turns in `period` drive periods: the lanes' counts apart, and the turn that
    // the angles' difference makes when one lies just below π and the other just above −π.
    const TEntry& now = Latest(0);
    const TEntry& then = Latest(period);
    orbit.Turns = static_cast<std::int64_t>(now.Turns - then.Turns) +
                  static_cast<std::int64_t>(std::nearbyint((now.Theta - then.Theta) / kTwoPi));
    for (int k = 0; k < period; ++k) orbit.Points.push_back(Latest(k).Point);
    std::sort(orbit.Points.begin(), orbit.Points.end());
    return orbit;
  }
  return std::nullopt;
}

}  // namespace swaylab
