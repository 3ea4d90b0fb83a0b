/*
 * Checks how columns of heights are reduced to levels of a vertical range, and when that range may
 * grow. The tests feed columns through Add and then read levels, counts and limits back.
 * ExpectKept looks levels up in the current range, so it also shows whether an earlier column
 * survived a later widening.
 */
#include <gtest/gtest.h>

#include <vector>

#include "diagram/DiagramPoints.h"
#include "sweep/SweepValues.h"

namespace swaylab {
namespace {

// AddColumn takes a function that passes each height to a visitor, not a list; `mayWiden` set to
// false forbids this column to stretch the range.
void Add(TDiagramPoints& points, const std::vector<double>& heights, bool mayWiden = true) {
  points.AddColumn(
      [&](auto&& visit) {
        for (const double height : heights) visit(height);
      },
      mayWiden);
}

/// Every height lies in a level that its column keeps.
void ExpectKept(const TDiagramPoints& points, std::size_t column,
                const std::vector<double>& heights) {
  // Levels are half-open, so the top level's upper edge is LevelLow of the level count.
  const auto& levels = points.Columns()[column].Levels;
  for (const double height : heights) {
    bool found = false;
    for (const std::uint16_t level : levels)
      found |= points.LevelLow(level) <= height && height < points.LevelLow(level + 1);
    EXPECT_TRUE(found) << "height " << height << " of column " << column;
  }
}

TEST(DiagramPoints, AColumnKeepsOneEntryPerLevelReachedHoweverManyPoints) {
  TDiagramPoints points(512, {-4, 4}, std::nullopt);
  std::vector<double> heights;
  // A level is 8 / 512 = 0.015625 high, so these three values share the one that starts at 1.0.
  // The next loop steps by 0.00008 and ends at 3.99992, just inside the range.
  for (int i = 0; i < 100000; ++i) heights.push_back(1.0 + (i % 3) * 1e-9);   // one level
  for (int i = 0; i < 100000; ++i) heights.push_back(-4 + 8.0 * i / 100000);  // every level
  Add(points, heights);
  const auto& column = points.Columns()[0];
  EXPECT_EQ(column.Points, 200000u);
  EXPECT_EQ(column.Levels.size(), 512u);
  EXPECT_EQ(column.Outside, 0u);
  EXPECT_EQ(points.Widenings(), 0);
}

TEST(DiagramPoints, WideningMergesWholeLevelsSoThatEveryColumnKeepsItsHeights) {
  struct TCase {
    std::vector<double> Beyond;  // a later column's heights, beyond [-4, 4)
  };
  // 4.0 is the edge case: the range excludes its upper end, so even that height must widen it. 1e6
  // must get there in a single widening.
  const TCase cases[] = {{{9.5}}, {{-30.25, 0}}, {{-5, 6}}, {{4.0}}, {{1e6}}};
  for (const TCase& c : cases) {
    TDiagramPoints points(1024, {-4, 4}, std::nullopt);
    const std::vector<double> first = {-3.999, -1.2345, 0, 0.5, 3.9999};
    Add(points, first);
    Add(points, c.Beyond);
    EXPECT_EQ(points.Widenings(), 1);
    EXPECT_LE(points.Low(), -4);
    EXPECT_GE(points.High(), 4);
    ExpectKept(points, 0, first);
    ExpectKept(points, 1, c.Beyond);
    EXPECT_EQ(points.Columns()[1].Outside, 0u);
    // The width grows by a power of two, so the old levels fall on whole new ones.
    const double factor = (points.High() - points.Low()) / 8;
    // A factor of 8 has logarithm 3 and gives 8 again; a factor of 3 would round to 2 and give 4,
    // and fail.
    EXPECT_EQ(factor, std::exp2(std::round(std::log2(factor))));
  }
}

TEST(DiagramPoints, AZoomedRangeAndAFaultedColumnCountTheirPointsOutside) {
  TDiagramPoints zoomed(256, {-4, 4}, TVerticalRange{0.5, 1.5});
  // Only 0.6 and 1.0 lie in [0.5, 1.5), on two levels; the other three count as outside, and the
  // range stays fixed although widening is allowed.
  Add(zoomed, {0.4, 0.6, 1.0, 1.6, 2.0});
  EXPECT_TRUE(zoomed.Zoomed());
  EXPECT_EQ(zoomed.Low(), 0.5);
  EXPECT_EQ(zoomed.High(), 1.5);
  EXPECT_EQ(zoomed.Columns()[0].Outside, 3u);
  EXPECT_EQ(zoomed.Columns()[0].Levels.size(), 2u);

  TDiagramPoints faulted(256, {-4, 4}, std::nullopt);
  Add(faulted, {1, 2, 1e17}, false);  // a run that runs away before its fault
  EXPECT_EQ(faulted.High(), 4);
  EXPECT_EQ(faulted.Columns()[0].Outside, 1u);
  ASSERT_TRUE(faulted.Reached().has_value());
}

// NaN fails every comparison, so a check for below or above the range would miss it, and no finite
// range can hold infinity.
TEST(DiagramPoints, NonFiniteHeightsWidenNothingAndAreOutside) {
  TDiagramPoints points(256, {-4, 4}, std::nullopt);
  Add(points, {NAN, INFINITY, 1});
  EXPECT_EQ(points.Widenings(), 0);
  EXPECT_EQ(points.Columns()[0].Outside, 2u);
}

}  // namespace
}  // namespace swaylab
