/// \brief The points a bifurcation diagram draws: for each column, the levels its section
/// points fall on, of a fixed number over a vertical range that widens as points need.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "DiagramSettings.h"

namespace swaylab {

/// The diagram keeps no section point itself, only which of its Levels() heights each column
/// reaches: a column takes at most Levels() × 2 bytes, however many points its run had. The
/// levels split [Low(), High()) evenly: a range chosen by a zoom stays as it is (points beyond
/// it are counted, not kept); otherwise the range starts at `initial` and widens, by a power of
/// two of its width, to take in a column whose points lie beyond it. Widening merges whole
/// groups of levels, so the levels already kept stay exact, only coarser.
class TDiagramPoints {
 public:
  struct TColumn {
    std::vector<std::uint16_t> Levels;  // the levels reached, ascending
    std::uint64_t Points = 0;           // section points of the column's run
    std::uint64_t Outside = 0;          // of those, beyond the range (not drawn)
  };

  /// `levels` from 2 to 65,536. `zoom`, when given, is the fixed range.
  TDiagramPoints(int levels, TVerticalRange initial, std::optional<TVerticalRange> zoom);

  /// Adds the next column from the heights that `forEachHeight(visit)` hands to `visit`, in
  /// two passes. A column that may not widen the range (a run that faulted, whose last points
  /// may run away) counts its points beyond it as outside.
  template <class ForEachHeight>
  void AddColumn(ForEachHeight&& forEachHeight, bool mayWiden);

  int Levels() const { return levels_; }
  double Low() const { return low_; }
  double High() const { return high_; }
  /// The height where a level starts.
  double LevelLow(int level) const { return low_ + (high_ - low_) * level / levels_; }
  /// The level of a height, with its fraction (may lie outside 0 .. Levels() - 1).
  double LevelOf(double height) const { return (height - low_) / (high_ - low_) * levels_; }
  bool Zoomed() const { return zoomed_; }
  const std::vector<TColumn>& Columns() const { return columns_; }
  /// The lowest and highest levels that any column reaches.
  std::optional<std::pair<int, int>> Reached() const;
  /// Changes whenever the levels already kept change (a widening).
  int Widenings() const { return widenings_; }

 private:
  /// Widens the range to take in [low, high] where it can, by at most 2^30 times.
  void Widen(double low, double high);
  void AddLevels(TColumn& column, const std::vector<std::uint64_t>& reached);

  int levels_;
  double low_, high_;
  bool zoomed_;
  int widenings_ = 0;
  std::vector<TColumn> columns_;
};

template <class ForEachHeight>
void TDiagramPoints::AddColumn(ForEachHeight&& forEachHeight, bool mayWiden) {
  TColumn column;
  if (mayWiden && !zoomed_) {
    double low = 0, high = 0;
    bool any = false;
    forEachHeight([&](double height) {
      if (!std::isfinite(height)) return;
      low = any ? std::min(low, height) : height;
      high = any ? std::max(high, height) : height;
      any = true;
    });
    if (any) Widen(low, high);
  }
  std::vector<std::uint64_t> reached((static_cast<std::size_t>(levels_) + 63) / 64);
  forEachHeight([&](double height) {
    ++column.Points;
    const double level = LevelOf(height);
    if (!(level >= 0 && level < levels_)) {
      ++column.Outside;
      return;
    }
    const auto r = static_cast<std::size_t>(level);
    reached[r / 64] |= std::uint64_t{1} << (r % 64);
  });
  AddLevels(column, reached);
}

}  // namespace swaylab
