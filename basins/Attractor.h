/// \brief An attractor of the section map as the basins know it: its period, its turns per
/// cycle and its section points, and the catalogue that names each one once.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace swaylab {

/// A point on the section: the angle reduced to [−π, π), and ω.
struct TSectionPoint {
  double Theta = 0;
  double Omega = 0;
  auto operator<=>(const TSectionPoint&) const = default;
};

/// A periodic orbit of the section map: Period drive periods long, Turns whole turns in that
/// time (positive where the angle grows), through Points (Period of them, in increasing order).
struct TAttractorOrbit {
  int Period = 0;
  std::int64_t Turns = 0;
  std::vector<TSectionPoint> Points;

  /// Turns per drive period.
  double Rotation() const { return static_cast<double>(Turns) / Period; }
};

/// Two section points within `tolerance` of each other, the angles modulo 2π.
bool PointsMeet(const TSectionPoint& a, const TSectionPoint& b, double tolerance);

/// Two orbits are one attractor when they have the same period and turns and one's first point
/// lies within kSameAttractorTolerance of a point of the other: far above the settled points'
/// spread, far below the distance of two attractors.
inline constexpr double kSameAttractorTolerance = 1e-4;
bool SameAttractor(const TAttractorOrbit& a, const TAttractorOrbit& b);

/// The attractors' order, whatever order they were found in: by rotation, then period, then
/// their smallest section point.
bool AttractorBefore(const TAttractorOrbit& a, const TAttractorOrbit& b);

/// The attractors met so far, shared by the threads. Each is described by the orbit of the
/// first of its starts in the grid's order, so that its points are the same bits however the
/// starts were shared out.
class TAttractorCatalogue {
 public:
  /// The number of the orbit's attractor, in the order of finding (a new one gets the next).
  int Add(const TAttractorOrbit& orbit, std::int64_t start);

  struct TEntry {
    TAttractorOrbit Orbit;
    std::int64_t FirstStart = 0;
  };
  /// The attractors in the order of finding; call once every thread is done.
  const std::vector<TEntry>& Entries() const { return entries_; }

 private:
  std::mutex mutex_;
  std::vector<TEntry> entries_;
};

}  // namespace swaylab
