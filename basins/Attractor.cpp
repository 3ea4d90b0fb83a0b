/*
 * Decides when two periodic orbits are the same attractor, orders attractors, and numbers them as
 * threads report them. A number is an index into entries_, which only grows, so it stays valid
 * once given.
 */
#include "Attractor.h"

#include <cmath>

namespace swaylab {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

bool PointsMeet(const TSectionPoint& a, const TSectionPoint& b, double tolerance) {
  double dTheta = std::fabs(a.Theta - b.Theta);
  // Takes the shorter way round the circle: 3.14 and -3.14 differ by 6.28, but by only about
  // 0.0032 across the seam.
  dTheta = std::fmin(dTheta, kTwoPi - dTheta);
  return dTheta <= tolerance && std::fabs(a.Omega - b.Omega) <= tolerance;
}

bool SameAttractor(const TAttractorOrbit& a, const TAttractorOrbit& b) {
  if (a.Period != b.Period || a.Turns != b.Turns || b.Points.empty()) return false;
  for (const TSectionPoint& point : a.Points)
    if (PointsMeet(point, b.Points.front(), kSameAttractorTolerance)) return true;
  return false;
}

bool AttractorBefore(const TAttractorOrbit& a, const TAttractorOrbit& b) {
  // Rotations m/p compared exactly, as m_a p_b against m_b p_a (both periods are positive).
  const std::int64_t left = a.Turns * b.Period, right = b.Turns * a.Period;
  if (left != right) return left < right;
  if (a.Period != b.Period) return a.Period < b.Period;
  return a.Points < b.Points;
}

int TAttractorCatalogue::Add(const TAttractorOrbit& orbit, std::int64_t start) {
  const std::lock_guard lock(mutex_);
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    if (!SameAttractor(entries_[k].Orbit, orbit)) continue;
    // Threads may report a later start first; the lowest start's orbit replaces it under the same
    // number.
    if (start < entries_[k].FirstStart) entries_[k] = {orbit, start};
    return static_cast<int>(k);
  }
  entries_.push_back({orbit, start});
  return static_cast<int>(entries_.size() - 1);
}

}  // namespace swaylab
