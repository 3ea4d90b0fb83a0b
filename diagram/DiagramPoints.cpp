/*
 * Keeps each column as a sorted list of the levels it reaches and, when the range widens, regroups
 * the earlier columns' lists into coarser levels. AddColumn calls Widen before it marks any level,
 * since a widening changes what a level number means; AddLevels then turns the marks into the
 * list.
 */
#include "DiagramPoints.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace swaylab {

TDiagramPoints::TDiagramPoints(int levels, TVerticalRange initial,
                               std::optional<TVerticalRange> zoom)
    : levels_(std::clamp(levels, 2, 65536)),
      low_(zoom ? zoom->Low : initial.Low),
      high_(zoom ? zoom->High : initial.High),
      zoomed_(zoom.has_value()) {}

void TDiagramPoints::AddLevels(TColumn& column, const std::vector<std::uint64_t>& reached) {
  // Clearing the lowest set bit each time yields the levels in ascending order: bit 3 of word 2 is
  // level 2 * 64 + 3 = 131.
  for (std::size_t word = 0; word < reached.size(); ++word)
    for (std::uint64_t bits = reached[word]; bits != 0; bits &= bits - 1)
      column.Levels.push_back(static_cast<std::uint16_t>(word * 64 + std::countr_zero(bits)));
  columns_.push_back(std::move(column));
}

void TDiagramPoints::Widen(double low, double high) {
  const double width = high_ - low_;
  if (low >= low_ && LevelOf(high) < levels_) return;
  // Whole widths added below and above, in all a power of two of them, so that each new level
  // is a whole group of old ones.
  const double below = low < low_ ? std::ceil((low_ - low) / width) : 0;
  // The top of the range is exclusive, so a point exactly on high_ already needs one width more;
  // hence floor plus 1, not ceil.
  const double above = LevelOf(high) >= levels_ ? std::floor((high - high_) / width) + 1 : 0;
  int power = 0;
  while (power < 30 && std::ldexp(1.0, power) < 1 + below + above) ++power;
  const std::int64_t factor = std::int64_t{1} << power;
  const std::int64_t shift =
      std::min<std::int64_t>(static_cast<std::int64_t>(std::min(below, 1e18)), factor - 1);
  if (factor == 1) return;
  for (TColumn& column : columns_) {
    std::vector<std::uint16_t> merged;
    for (const std::uint16_t level : column.Levels) {
      // With 100 levels over 0 to 1 and a point at -0.5, shift is 1 and factor 2: levels 40 and 41
      // both become 70 in the range -1 to 1. The order is kept, so comparing with the last entry
      // is enough to drop duplicates.
      const auto to = static_cast<std::uint16_t>((level + shift * levels_) / factor);
      if (merged.empty() || merged.back() != to) merged.push_back(to);
    }
    column.Levels = std::move(merged);
  }
  low_ -= static_cast<double>(shift) * width;
  high_ = low_ + static_cast<double>(factor) * width;
  ++widenings_;
}

std::optional<std::pair<int, int>> TDiagramPoints::Reached() const {
  std::optional<std::pair<int, int>> reached;
  for (const TColumn& column : columns_) {
    if (column.Levels.empty()) continue;
    if (!reached) reached.emplace(column.Levels.front(), column.Levels.back());
    reached->first = std::min<int>(reached->first, column.Levels.front());
    reached->second = std::max<int>(reached->second, column.Levels.back());
  }
  return reached;
}

}  // namespace swaylab
