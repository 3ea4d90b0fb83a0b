/// \brief The basins' driver of the equation's lanes: many starts advanced a drive period at a
/// time with one shared drive, each lane refilled with the next start as soon as its own has
/// settled, so that the lanes stay busy.
#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "Attractor.h"
#include "BasinSettings.h"
#include "SettleRing.h"
#include "ode/DriveGrid.h"
#include "ode/LaneKernel.h"

namespace swaylab {

/// The next start to run (an index into the grid, row-major), or −1 when none is left.
using TNextStart = std::function<std::int64_t()>;
/// A start's end: the orbit it settled on, or null when it did not settle within the periods
/// allowed (or left the finite numbers).
using TStartEnded = std::function<void(std::int64_t start, const TAttractorOrbit* orbit)>;

/// Lanes run at the section's phase: a start is the state there, and each block of the kernel
/// is one drive period on the grid's steps, ending on the section again. A start's points are
/// the same bits in whichever lane, beside whichever others, it runs.
class TBasinLanes {
 public:
  /// `lanes` is rounded up to a multiple of the kernel's.
  TBasinLanes(const TBasinSettings& settings, const TDriveGrid& grid, TVectorPath path,
              std::size_t lanes);

  /// Runs starts from `next` until none is left and every lane has ended, or until `stop`.
  /// Returns the drive periods run, over all starts.
  std::int64_t Run(const TNextStart& next, const TStartEnded& ended, std::stop_token stop = {});

 private:
  /// Puts the start into the lane, or empties it when there is none (false then).
  bool Fill(std::size_t lane, std::int64_t start);

  const TBasinSettings& settings_;
  TLaneKernel kernel_;
  TDriveSteps period_;
  std::vector<double> theta_, turns_, omega_, inverseQuality_, amplitude_;
  std::vector<std::int64_t> start_;
  std::vector<int> periods_;
  std::vector<TSettleRing> rings_;
  TLaneBlock block_;
};

}  // namespace swaylab
