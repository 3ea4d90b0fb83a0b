/*
 * Advances many starts side by side, one per lane, and refills a lane as soon as its start ends,
 * so that long runs do not hold up the others. The kernel works on plain arrays, one element per
 * lane, while start_, periods_ and rings_ keep what belongs to the start in each lane. Run repeats
 * one cycle: a drive period for the whole block, then a check of each occupied lane.
 */
#include "BasinLanes.h"

#include <cmath>

namespace swaylab {

TBasinLanes::TBasinLanes(const TBasinSettings& settings, const TDriveGrid& grid, TVectorPath path,
                         std::size_t lanes)
    : settings_(settings), kernel_(LaneKernelOf(path)) {
  const std::size_t multiple = LaneMultiple(path);
  // Rounds up to whole vectors: 10 lanes with a multiple of 4 become 12.
  const std::size_t count = (std::max<std::size_t>(lanes, 1) + multiple - 1) / multiple * multiple;
  for (auto* values : {&theta_, &turns_, &omega_, &inverseQuality_, &amplitude_})
    values->assign(count, 0.0);
  start_.assign(count, -1);
  periods_.assign(count, 0);
  rings_.resize(count);
  // The block points into these vectors, so they must not be resized from here on.
  block_.Theta = theta_.data();
  block_.Turns = turns_.data();
  block_.Omega = omega_.data();
  block_.InverseQuality = inverseQuality_.data();
  block_.Amplitude = amplitude_.data();
  block_.Count = count;
  // One drive period from just after a section step to the next: the same cosines every time.
  const int index = grid.PhaseIndex(grid.FirstSectionStep() + 1);
  // These pointers lead to the grid's own values, so the grid must outlive the lanes.
  period_ = {grid.Start().data() + index, grid.Middle().data() + index, grid.End().data() + index,
             grid.StepSize(), grid.StepsPerPeriod()};
}

bool TBasinLanes::Fill(std::size_t lane, std::int64_t start) {
  start_[lane] = start;
  periods_[lane] = 0;
  rings_[lane].Reset();
  turns_[lane] = 0;
  if (start < 0) {
    // An empty lane computes a pendulum at rest without a drive: nothing costly.
    theta_[lane] = omega_[lane] = inverseQuality_[lane] = amplitude_[lane] = 0;
    return false;
  }
  const int cells = settings_.Cells;
  // With 100 cells across, start 203 is column 3 of row 2.
  theta_[lane] = StartTheta(settings_, static_cast<int>(start % cells));
  omega_[lane] = StartOmega(settings_, static_cast<int>(start / cells));
  inverseQuality_[lane] = 1.0 / settings_.Parameters.QualityFactor;
  amplitude_[lane] = settings_.Parameters.ForceAmplitude;
  return true;
}

std::int64_t TBasinLanes::Run(const TNextStart& next, const TStartEnded& ended,
                              std::stop_token stop) {
  std::size_t active = 0;
  // Every lane asks for a start, so `next` must keep giving a negative number once it has run out.
  for (std::size_t lane = 0; lane < start_.size(); ++lane) active += Fill(lane, next());
  std::int64_t periods = 0;
  // A stop takes effect between periods; starts still in the lanes are not reported to `ended`.
  while (active > 0 && !stop.stop_requested()) {
    kernel_(block_, period_);
    for (std::size_t lane = 0; lane < start_.size(); ++lane) {
      const std::int64_t start = start_[lane];
      if (start < 0) continue;
      ++periods;
      ++periods_[lane];
      const double theta = theta_[lane], omega = omega_[lane];
      std::optional<TAttractorOrbit> orbit;
      // A start whose state is no longer finite skips the ring and ends as unresolved at once.
      if (std::isfinite(theta) && std::isfinite(omega)) {
        rings_[lane].Add(theta, turns_[lane], omega);
        orbit = rings_[lane].Settled();
        // Settling is tested first, so an orbit found in the very last period allowed still
        // counts.
        if (!orbit && periods_[lane] < settings_.MaxPeriods) continue;
      }
      // The pointer is valid only during the call, as the orbit is local to this pass.
      ended(start, orbit ? &*orbit : nullptr);
      if (!Fill(lane, next())) --active;
    }
  }
  return periods;
}

}  // namespace swaylab
