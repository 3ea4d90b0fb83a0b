/*
 * Checks that a tracker advanced only at the steps it flags still shows the exact percentage for
 * every step. The loops ask ChangesAt first, call Advance on a yes, and compare the result with
 * ValueAt. The other cases pin the longest gap between reports, the rounding of halves and the
 * fault for a total of zero.
 */
#include <gtest/gtest.h>

#include "runtime/FloatFaults.h"
#include "sim/ProgressTracker.h"

namespace swaylab {
namespace {

/// Reporting only at the changes must show the exact value at every step.
TEST(ProgressTracker, ChangesAreReportedWhereTheValueChanges) {
  for (const std::int32_t total : {1, 2, 3, 7, 99, 100, 101, 199, 200, 201, 12345, 1000003}) {
    TProgressTracker tracker(total);
    // No percentage is -1, so the report at step 0 passes ASSERT_NE, and a missing one fails the
    // ValueAt comparison.
    std::int64_t shown = -1;
    for (std::int64_t i = 0; i <= total; ++i) {
      if (tracker.ChangesAt(i)) {
        const std::int64_t value = tracker.Advance(i);
        ASSERT_NE(value, shown) << total << " " << i;
        shown = value;
      }
      ASSERT_EQ(shown, tracker.ValueAt(i)) << total << " " << i;
    }
    EXPECT_EQ(shown, 100);
  }
}

TEST(ProgressTracker, HeartbeatReportsAtLeastEveryInterval) {
  TProgressTracker tracker(1000000, 4096);
  std::int64_t last = 0;
  for (std::int64_t i = 0; i <= 1000000; ++i) {
    if (!tracker.ChangesAt(i)) continue;
    ASSERT_LE(i - last, 4096);
    ASSERT_EQ(tracker.Advance(i), tracker.ValueAt(i));
    last = i;
  }
  EXPECT_GE(last, 1000000 - 4096);
}

TEST(ProgressTracker, HalvesRoundToEven) {
  const TProgressTracker tracker(200);
  EXPECT_EQ(tracker.ValueAt(1), 0);  // 0.5
  EXPECT_EQ(tracker.ValueAt(3), 2);  // 1.5
  EXPECT_EQ(tracker.ValueAt(5), 2);  // 2.5
}

TEST(ProgressTracker, ZeroStepsIsZeroOverZero) {
  TProgressTracker tracker(0);
  EXPECT_TRUE(tracker.ChangesAt(0));
  EXPECT_THROW(tracker.Advance(0), EInvalidOp);
}

}  // namespace
}  // namespace swaylab
