/// \brief A parameter plane computed: its points run by the sweep engine in an order that lets
/// lanes share the drive, their measures kept in the plane's order, and its CSV.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlaneSettings.h"
#include "ThreadedSweep.h"
#include "ode/Engine.h"
#include "sim/RunMeasures.h"

namespace swaylab {

/// The order in which the engine takes the points. Its lanes run along the first axis unless
/// the first varies the drive (its frequency or the section's position) and the second does
/// not; then along the second, so that the values of a group share the drive's grid and
/// cosines. The engine takes the points along the lanes' axis; under continuation along the
/// other axis instead, in chains (one per value of the lanes' axis), so that a group of whole
/// chains advances in lanes from one place of the chains to the next.
class TPlaneOrder {
 public:
  explicit TPlaneOrder(const TCheckedPlane& plane);
  /// The point (i + j * Count) that the engine takes k-th.
  std::size_t PointOf(std::size_t k) const;
  /// Whether the engine's order goes along the first axis (fastest).
  bool AcrossFirst() const { return acrossFirst_; }
  /// The points of a chain: the count of the axis the order goes along under continuation,
  /// else 1.
  std::size_t ChainLength() const { return chainLength_; }

 private:
  std::size_t count_, count2_;
  bool acrossFirst_;
  std::size_t chainLength_ = 1;
};

/// Starts the sweep engine on every point of the plane, in TPlaneOrder, each with its measures
/// and none of its rows. `plane` must outlive the engine.
std::unique_ptr<TThreadedSweep> StartPlaneEngine(const TCheckedPlane& plane, int threads,
                                                 const TEngineSettings& engine,
                                                 TSweepProgress* progress = nullptr);

/// One point's outcome.
struct TPlanePoint {
  TRunMeasures Measures;
  std::string Fault;            // empty when its run completed
  std::int64_t FaultStep = -1;  // the step of the fault (TValueResult::FaultStep)
};

/// The points' results in the plane's order, whatever order they came in.
class TPlaneResults {
 public:
  explicit TPlaneResults(const TCheckedPlane& plane);
  /// The engine's next result (the k-th in TPlaneOrder).
  void Add(TValueResult&& result);
  std::size_t Done() const { return done_; }
  bool Complete() const { return done_ == points_.size(); }
  /// The number of points.
  std::size_t Size() const { return points_.size(); }
  const TCheckedPlane& Plane() const { return plane_; }
  /// Point p's outcome, once it came.
  const std::optional<TPlanePoint>& Point(std::size_t point) const { return points_[point]; }
  /// "value,value2," and the measures' columns, then one row per point that came, the first
  /// axis varying fastest.
  std::string MeasuresCsv() const;

 private:
  const TCheckedPlane& plane_;
  TPlaneOrder order_;
  std::vector<std::optional<TPlanePoint>> points_;
  std::size_t done_ = 0;
};

/// The header of a plane's measures CSV.
std::string PlaneMeasuresHeader();

}  // namespace swaylab
