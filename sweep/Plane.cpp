/*
 * Runs every point of a parameter plane through the sweep engine and gathers the outcomes back
 * into the plane's own layout. A TPlaneOrder maps the engine's k-th value to a point index;
 * StartPlaneEngine uses it to fetch texts and TPlaneResults uses it to store results, so both must
 * be built from the same plane. Results have to be added in the order the engine delivers them,
 * because only a running count tells which point each belongs to.
 */
#include "Plane.h"

#include <utility>

#include "SweepCsv.h"
#include "SweepEngine.h"
#include "sim/RunGroup.h"

namespace swaylab {

namespace {
bool VariesTheDrive(TParameterField field) {
  return field == TParameterField::DriveFrequency || field == TParameterField::SectionPosition;
}
}  // namespace

// The inner test picks the first axis unless it alone varies the drive; comparing with
// Continuation by != flips that choice. With frequency across and quality up, plain runs go up the
// second axis, while continuation goes across and makes chains of Count points.
TPlaneOrder::TPlaneOrder(const TCheckedPlane& plane)
    : count_(static_cast<std::size_t>(plane.Count())),
      count2_(static_cast<std::size_t>(plane.Count2())),
      acrossFirst_((!VariesTheDrive(plane.Settings().Across.Varied) ||
                    VariesTheDrive(plane.Settings().Varied2)) != plane.Settings().Continuation) {
  if (plane.Settings().Continuation) chainLength_ = acrossFirst_ ? count_ : count2_;
}

std::size_t TPlaneOrder::PointOf(std::size_t k) const {
  // Running along the first axis is already the plane's numbering.
  if (acrossFirst_) return k;
  // With Count 3 and Count2 2, k = 3 gives i = 3 / 2 = 1 and j = 3 % 2 = 1, so point 1 + 1 * 3 =
  // 4.
  return (k / count2_) + (k % count2_) * count_;  // k = j + i * count2
}

std::unique_ptr<TThreadedSweep> StartPlaneEngine(const TCheckedPlane& plane, int threads,
                                                 const TEngineSettings& engine,
                                                 TSweepProgress* progress) {
  const TValueOptions options{.PerCrossing = false,
                              .Section = plane.Settings().Across.Section,
                              .Measure = true,
                              .Progress = progress,
                              .Engine = engine,
                              .KeepRows = false,
                              .ChainLength = TPlaneOrder(plane).ChainLength()};
  // The order is captured by value and the plane by reference, so the callback reads the caller's
  // plane for as long as workers ask for texts.
  return StartSweepEngine(
      plane.Points(), threads, kDefaultGroupWidth,
      [&plane, order = TPlaneOrder(plane)](std::size_t k) { return plane.Texts(order.PointOf(k)); },
      options);
}

TPlaneResults::TPlaneResults(const TCheckedPlane& plane)
    : plane_(plane), order_(plane), points_(plane.Points()) {}

// Takes no index: done_ counts the results so far and is the k of this one. A result skipped or
// added twice would shift all later ones to wrong points, and more than Size() calls would index
// past the plane.
void TPlaneResults::Add(TValueResult&& result) {
  points_[order_.PointOf(done_++)] = TPlanePoint{result.Measures ? *result.Measures : NoMeasures(),
                                                 std::move(result.Fault), result.FaultStep};
}

std::string PlaneMeasuresHeader() { return "value,value2," + MeasuresCsvHeader(); }

std::string TPlaneResults::MeasuresCsv() const {
  std::string text = PlaneMeasuresHeader();
  for (std::size_t p = 0; p < points_.size(); ++p) {
    // Points still to come leave no row. When the engine goes along the second axis, these gaps
    // lie inside each row of the plane, not just at its end.
    if (!points_[p]) continue;
    const int i = static_cast<int>(p % static_cast<std::size_t>(plane_.Count()));
    const int j = static_cast<int>(p / static_cast<std::size_t>(plane_.Count()));
    text += SweepValueCell(plane_.Text(i));
    AppendSweepMeasuresRow(text, plane_.Text2(j), points_[p]->Measures);
  }
  return text;
}

}  // namespace swaylab
