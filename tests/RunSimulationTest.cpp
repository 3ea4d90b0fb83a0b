/*
 * Runs the whole simulation against a view that records what it is told, then checks the recorded
 * section steps, plotted points, axes drawings and progress values. One long default run is made
 * once and shared by the tests that only read it. The other tests set fields as text on a fresh
 * view before they start a run. Runs that fail are judged by their exception and by how far the
 * recording got. The closing test covers the five-character readouts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordingRunView.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "sim/Readouts.h"
#include "sim/RunSimulation.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::SectionRuns;
using test::TRecordingRunView;

/// The default run is chaotic and long: run it once for all the tests that look at it.
class DefaultRun : public ::testing::Test {
 protected:
  // Called once before the first test of the fixture, so the tests share one recording and must
  // not change it.
  static void SetUpTestSuite() {
    view_ = new TRecordingRunView;
    RunSimulation(*view_);
  }
  static void TearDownTestSuite() { delete view_; }
  static TRecordingRunView* view_;
};
TRecordingRunView* DefaultRun::view_ = nullptr;

TEST_F(DefaultRun, SectionStepsComeInRunsAroundEachDrivePeriod) {
  EXPECT_EQ(view_->SectionSteps.size(), 8994u);
  const auto runs = SectionRuns(view_->SectionSteps);
  ASSERT_EQ(runs.size(), 212u);
  int of42 = 0, of43 = 0;
  for (const auto& run : runs) {
    of42 += run.second == 42;
    of43 += run.second == 43;
  }
  // 122 runs of 42 steps and 90 of 43 make up the 212 runs and, as 122 * 42 + 90 * 43 = 8994, the
  // whole step count, so no run has another length.
  EXPECT_EQ(of42, 122);
  EXPECT_EQ(of43, 90);
  EXPECT_EQ(runs[0].first, 94226);
  EXPECT_EQ(runs[0].second, 43);  // 94,226 to 94,268
}

TEST_F(DefaultRun, FirstSectionStep) {
  const TSectionStep& first = view_->SectionSteps.front();
  EXPECT_EQ(first.StepIndex, 94226);
  EXPECT_EQ(FloatToStr(first.SectionTime), "9.42269999999138");
  EXPECT_EQ(FloatToStr(first.Theta), "-5.53023683584154");
  // The angular velocity and the reduced angle agree with the stated figures to 14 digits.
  EXPECT_NEAR(first.Omega, -0.310950947754091, 0.310950947754091 * 1e-14);
  // The reduced angle is Theta plus twice 3.141592654: -5.53023683584154 + 6.283185308 =
  // 0.75294847215846. A pi with more digits would change the ninth decimal and fail here.
  EXPECT_NEAR(first.ThetaPlot, 0.752948472158461, 0.752948472158461 * 1e-14);
  EXPECT_EQ(first.PixelX, 481);
  EXPECT_EQ(first.PixelY, 363);
  // The text is cut, not rounded: 9.42269999999138 shows as 9.422.
  EXPECT_EQ(ReadoutText(first.SectionTime), "9.422");
  EXPECT_EQ(ReadoutText(first.Omega), "-0.31");
  EXPECT_EQ(ReadoutText(first.Theta), "-5.53");
}

TEST_F(DefaultRun, SquaresMoveLeftOncePerFirstRun) {
  for (int k = 0; k < 43; ++k) {
    const auto& step = view_->SectionSteps[k];
    // Of the 43 steps in the first run, the 28 from 94226 to 94253 fall on column 481 and the
    // other 15 on column 480. Points and SectionSteps run in parallel, so the same index gives a
    // step and its square.
    EXPECT_EQ(step.PixelX, step.StepIndex < 94254 ? 481 : 480) << step.StepIndex;
    EXPECT_EQ(view_->Points[k].X, step.PixelX);
    EXPECT_EQ(view_->Points[k].Y, step.PixelY);
    EXPECT_EQ(view_->Points[k].Size, 1);
  }
}

TEST_F(DefaultRun, AxesTwiceAndProgressToAHundred) {
  EXPECT_EQ(view_->AxesDrawn, (std::vector<double>{1.0, 1.0}));
  EXPECT_EQ(view_->ProgressMinimum, 0);
  EXPECT_EQ(view_->ProgressMaximum, 100);
  // Both ends of the range are reported, hence 101 values, each once and in rising order.
  ASSERT_EQ(view_->ProgressValues.size(), 101u);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(view_->ProgressValues[k], k);
}

struct TPositionCase {
  const char* Position;
  std::size_t Runs;
  int ShortestRun, LongestRun;
};

TEST(RunSimulation, SectionPositionsShapeTheRuns) {
  const TPositionCase cases[] = {
      {"3.141592654", 212, 42, 43},
      {"6.28", 424, 9, 10},
  };
  // The cosine is even, so a position matches on both sides of a full turn. At pi the two matches
  // merge into one run per drive period; at 6.28 they stay apart, giving 2 * 212 = 424 shorter
  // runs.
  for (const auto& c : cases) {
    TRecordingRunView view;
    view.Set(F::SectionPosition, c.Position);
    RunSimulation(view);
    const auto runs = SectionRuns(view.SectionSteps);
    EXPECT_EQ(runs.size(), c.Runs) << c.Position;
    for (const auto& run : runs) {
      EXPECT_GE(run.second, c.ShortestRun) << c.Position;
      EXPECT_LE(run.second, c.LongestRun) << c.Position;
    }
    if (std::string(c.Position) == "3.141592654") {
      // A drive period lasts about 9.42, so the phase first reaches pi after half of it.
      EXPECT_NEAR(view.SectionSteps.front().SectionTime, 4.71, 0.01);
    }
  }
}

TEST(RunSimulation, SteepPositionsGiveAFewSingleSteps) {
  // Here the cosine is steep and changes by up to about 0.00007 in one step, more than the
  // tolerance spans. Many crossings are therefore stepped over, and a hit never has a neighbour.
  for (const char* position : {"1.0", "1.57"}) {
    TRecordingRunView view;
    view.Set(F::SectionPosition, position);
    RunSimulation(view);
    const auto runs = SectionRuns(view.SectionSteps);
    EXPECT_GE(runs.size(), 5u) << position;
    EXPECT_LE(runs.size(), 25u) << position;
    for (const auto& run : runs) EXPECT_EQ(run.second, 1) << position;
  }
}

TEST(RunSimulation, ABadFieldEndsTheRunBeforeAnythingIsDrawn) {
  TRecordingRunView view;
  view.Set(F::TotalSteps, "1.5");
  EXPECT_THROW(RunSimulation(view), EConvertError);
  EXPECT_TRUE(view.AxesDrawn.empty());
  // A finished run leaves 100 here, so -1 shows that the run stopped before it set the progress
  // range.
  EXPECT_EQ(view.ProgressMaximum, -1);
}

struct TFaultCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
  const char* Message;
  std::size_t ProgressValues;
};

TEST(RunSimulation, FaultsEndTheRunWithoutTheSecondAxes) {
  const TFaultCase cases[] = {
      {"zero steps", {{F::TotalSteps, "0"}}, "Invalid floating point operation", 0},
      {"zero quality", {{F::QualityFactor, "0"}}, "Floating point division by zero", 0},
      {"zero quality, zero steps",
       {{F::QualityFactor, "0"}, {F::TotalSteps, "0"}},
       "Floating point division by zero",
       0},
      {"runaway", {{F::QualityFactor, "-2"}}, "Invalid floating point operation", 5},
      {"huge scale", {{F::VerticalScale, "1e300"}}, "Invalid floating point operation", 1},
      {"phase overflow", {{F::DriveFrequency, "1.7e308"}}, "Floating point overflow", 1},
  };
  // Zero quality with zero steps reports the division, so the division by the quality comes before
  // the operation that zero steps makes invalid. The runaway gets as far as five progress values
  // before it faults.
  for (const auto& c : cases) {
    TRecordingRunView view;
    for (const auto& [field, text] : c.Fields) view.Set(field, text);
    try {
      RunSimulation(view);
      // A run that returns normally fails its case, yet the loop goes on to the next one.
      ADD_FAILURE() << c.Name;
    } catch (const EFloatingPointFault& fault) {
      EXPECT_STREQ(fault.what(), c.Message) << c.Name;
    }
    EXPECT_EQ(view.AxesDrawn.size(), 1u) << c.Name;
    EXPECT_EQ(view.ProgressValues.size(), c.ProgressValues) << c.Name;
  }
}

TEST(RunSimulation, NegativeStepCountMakesNoStep) {
  TRecordingRunView view;
  // The step count is the index of the last step, so 0 still makes step 0 and -1 makes none. The
  // zero quality would fault in a first step; a run without a fault proves that there was none.
  view.Set(F::TotalSteps, "-1").Set(F::QualityFactor, "0");
  RunSimulation(view);
  EXPECT_EQ(view.AxesDrawn.size(), 2u);
  EXPECT_EQ(view.ProgressMaximum, 100);
  EXPECT_TRUE(view.ProgressValues.empty());
  EXPECT_TRUE(view.SectionSteps.empty());
}

TEST(RunSimulation, SkippedStepsDecideFromWhereStepsArePlotted) {
  {
    TRecordingRunView view;
    view.Set(F::TotalSteps, "3000").Set(F::SkippedSteps, "5000");
    RunSimulation(view);
    EXPECT_TRUE(view.Points.empty());
    EXPECT_EQ(view.ProgressValues.back(), 100);
  }
  // A negative skip acts like 0. Step 20 has time 0.0021 and a phase of about 0.0014, where the
  // cosine is just under 0.000001 below 1.
  for (const char* skipped : {"0", "-10"}) {
    TRecordingRunView view;
    view.Set(F::TotalSteps, "3000").Set(F::SkippedSteps, skipped);
    RunSimulation(view);
    // Steps 0 to 20 lie within the tolerance of phase 0.
    ASSERT_EQ(view.SectionSteps.size(), 21u) << skipped;
    EXPECT_EQ(view.SectionSteps.front().StepIndex, 0);
    EXPECT_EQ(view.SectionSteps.back().StepIndex, 20);
  }
}

TEST(RunSimulation, ZeroPixelSizeStillShowsReadouts) {
  TRecordingRunView view;
  view.Set(F::TotalSteps, "100")
      .Set(F::SkippedSteps, "0")
      .Set(F::PixelSize, "0")
      .Set(F::VerticalScale, "0");
  RunSimulation(view);
  ASSERT_FALSE(view.Points.empty());
  EXPECT_EQ(view.Points.front().Size, 0);
  // With a vertical scale of 0 the angular velocity no longer moves the point off row 333, the
  // horizontal axis.
  EXPECT_EQ(view.Points.front().Y, 333);
  EXPECT_EQ(view.SectionSteps.size(), view.Points.size());
}

}  // namespace
}  // namespace swaylab

namespace swaylab {
namespace {

TEST(Readouts, KeepFiveCharactersPaddedWithBlanks) {
  // Longer text loses its tail and shorter text gets trailing blanks, so the result has five
  // characters even for an empty text.
  EXPECT_EQ(FitReadout("9.4227"), "9.422");
  EXPECT_EQ(FitReadout("-1.5"), "-1.5 ");
  EXPECT_EQ(FitReadout(""), "     ");
  EXPECT_EQ(ReadoutText(1e-5), "1E-5 ");
}

}  // namespace
}  // namespace swaylab
