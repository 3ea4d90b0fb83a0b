/// \brief What a bifurcation diagram keeps of its values, in order: the sweep's results for
/// saving them, and the points drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "DiagramPoints.h"
#include "DiagramSettings.h"
#include "sweep/SweepResults.h"

namespace swaylab {

/// The diagram itself keeps only its points (TDiagramPoints); the values' summaries and rows
/// are the sweep's results.
class TDiagramResults {
 public:
  /// Throws ESettingError for settings that do not convert. `keeping` says whether the rows
  /// are kept for saving (the window) or only counted (swaylab-sweep, which writes them).
  TDiagramResults(const TDiagramSettings& settings, int levels,
                  TRowKeeping keeping = TRowKeeping::Kept);

  /// Keeps the next value's result, in the order of the values.
  void Add(const TValueResult& result);

  const TDiagramSettings& Settings() const { return settings_; }
  const TSweepResults& Sweep() const { return sweep_; }
  const TCheckedSweep& Values() const { return sweep_.Sweep(); }
  const TDiagramPoints& Points() const { return points_; }
  const std::vector<TValueSummary>& Summaries() const { return sweep_.Summaries(); }
  int Done() const { return sweep_.Done(); }

 private:
  TDiagramSettings settings_;
  TSweepResults sweep_;
  TDiagramPoints points_;
};

}  // namespace swaylab
