/*
 * Runs the pendulum and checks what reaches the observer: section steps, progress values and the
 * way the run ends. RunPendulum makes a whole run in one call; TPendulumRun keeps its state
 * between calls and can be continued by Advance or in smaller pieces by AdvanceBy. The first tests
 * pin figures for known inputs, including faults and stops. The later ones demand that a run made
 * in parts gives the same section steps, bit for bit, as one made without a break.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RecordingObserver.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::RecordRun;
using test::SectionRuns;
using test::TFieldTable;
using test::TRecordedRun;

/// The default run is chaotic and long: run it once for all the tests that look at it.
class DefaultRun : public ::testing::Test {
 protected:
  // Called once before the first test of the suite. The tests share this recording and must not
  // change it, or their results would depend on their order.
  static void SetUpTestSuite() { view_ = new TRecordedRun(RecordRun(TFieldTable())); }
  static void TearDownTestSuite() { delete view_; }
  static TRecordedRun* view_;
};
TRecordedRun* DefaultRun::view_ = nullptr;

// The counts agree with each other: 122 runs of 42 and 90 runs of 43 make 212 runs and 5124 + 3870
// = 8994 steps. A drive period is 2 pi / 0.6666666 = 9.42 s, and 2000 s hold 212 of them. In each
// pair, first is the step index a run starts at and second its length.
TEST_F(DefaultRun, SectionStepsComeInRunsAroundEachDrivePeriod) {
  EXPECT_EQ(view_->SectionSteps.size(), 8994u);
  const auto runs = SectionRuns(view_->SectionSteps);
  ASSERT_EQ(runs.size(), 212u);
  int of42 = 0, of43 = 0;
  for (const auto& run : runs) {
    of42 += run.second == 42;
    of43 += run.second == 43;
  }
  EXPECT_EQ(of42, 122);
  EXPECT_EQ(of43, 90);
  EXPECT_EQ(runs[0].first, 94226);
  EXPECT_EQ(runs[0].second, 43);  // 94,226 to 94,268
}

TEST_F(DefaultRun, FirstSectionStep) {
  const TSectionStep& first = view_->SectionSteps.front();
  EXPECT_EQ(first.StepIndex, 94226);
  // The clock is read after the step has been made, so step 94226 shows about 94227 * 0.0001 =
  // 9.4227 s. The missing last digits come from adding up the step size, and the text pins them.
  EXPECT_EQ(FloatToStr(first.SectionTime), "9.42269999999138");
  EXPECT_EQ(FloatToStr(first.Theta), "-5.53023683584154");
  // The angular velocity and the reduced angle agree with the stated figures to 14 digits.
  EXPECT_NEAR(first.Omega, -0.310950947754091, 0.310950947754091 * 1e-14);
  // The plotted angle is Theta brought back by a full turn: -5.530 + 6.283 = 0.753.
  EXPECT_NEAR(first.ThetaPlot, 0.752948472158461, 0.752948472158461 * 1e-14);
  EXPECT_EQ(first.PixelX, 481);
  EXPECT_EQ(first.PixelY, 363);
}

TEST_F(DefaultRun, SquaresMoveLeftOncePerFirstRun) {
  // The first 43 entries are the first run. Its steps 94226 to 94253 fall on column 481 and the
  // other 15, from 94254 on, on column 480.
  for (int k = 0; k < 43; ++k) {
    const auto& step = view_->SectionSteps[k];
    EXPECT_EQ(step.PixelX, step.StepIndex < 94254 ? 481 : 480) << step.StepIndex;
  }
}

TEST_F(DefaultRun, ProgressToAHundred) {
  EXPECT_EQ(view_->End, TRunEnding::Completed);
  // Both ends are reported, 0 and 100, which makes 101 values.
  ASSERT_EQ(view_->ProgressValues.size(), 101u);
  for (int k = 0; k <= 100; ++k) EXPECT_EQ(view_->ProgressValues[k], k);
}

struct TPositionCase {
  const char* Position;
  std::size_t Runs;
  int ShortestRun, LongestRun;
};

// A section step is one whose drive phase has nearly the same cosine as the position. The run
// lengths fit a tolerance of about 1e-6: at a peak of the cosine that is 0.00141 of phase to
// either side, or some 42 steps of 0.0000667. Just beside the peak, at 6.28, the cosine is met
// once on the way up and once on the way down, hence 2 * 212 = 424 runs, each shorter.
TEST(RunPendulum, SectionPositionsShapeTheRuns) {
  const TPositionCase cases[] = {
      {"3.141592654", 212, 42, 43},
      {"6.28", 424, 9, 10},
  };
  for (const auto& c : cases) {
    const TRecordedRun view = RecordRun(TFieldTable().Set(F::SectionPosition, c.Position));
    const auto runs = SectionRuns(view.SectionSteps);
    EXPECT_EQ(runs.size(), c.Runs) << c.Position;
    for (const auto& run : runs) {
      EXPECT_GE(run.second, c.ShortestRun) << c.Position;
      EXPECT_LE(run.second, c.LongestRun) << c.Position;
    }
    if (std::string(c.Position) == "3.141592654") {
      // The drive reaches phase pi after 3.14159 / 0.6666666 = 4.71 s.
      EXPECT_NEAR(view.SectionSteps.front().SectionTime, 4.71, 0.01);
    }
  }
}

TEST(RunPendulum, SteepPositionsGiveAFewSingleSteps) {
  for (const char* position : {"1.0", "1.57"}) {
    const TRecordedRun view = RecordRun(TFieldTable().Set(F::SectionPosition, position));
    const auto runs = SectionRuns(view.SectionSteps);
    EXPECT_GE(runs.size(), 5u) << position;
    EXPECT_LE(runs.size(), 25u) << position;
    for (const auto& run : runs) EXPECT_EQ(run.second, 1) << position;
  }
}

struct TFaultCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
  const char* Message;
  // How many progress values arrive before the fault, which shows how far the run got.
  std::size_t ProgressValues;
};

TEST(RunPendulum, FaultsEndTheRunAtTheirStep) {
  // Zero quality fails in the pendulum step, before the progress value is formed, so it wins over
  // zero steps when both are set. One percent is 200,000 steps, so a count of 1 means a fault
  // after the 0 report and before that step. The huge scale does no harm until the first section
  // step, 94226, is plotted. The drive frequency 1.7e308 adds 1.7e304 to the phase per step and
  // leaves the range of a double after some 10,600 steps.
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
  for (const auto& c : cases) {
    TFieldTable fields;
    for (const auto& [field, text] : c.Fields) fields.Set(field, text);
    // Declared outside the try block, so that the reports made before the fault can still be
    // counted after it.
    test::TRecordingObserver observer;
    try {
      RunPendulum(fields.Parameters(), observer);
      ADD_FAILURE() << c.Name;
    } catch (const EFloatingPointFault& fault) {
      EXPECT_STREQ(fault.what(), c.Message) << c.Name;
    }
    EXPECT_EQ(observer.ProgressValues.size(), c.ProgressValues) << c.Name;
  }
}

// Steps run from 0 to TotalSteps inclusive, so 0 still makes one step and -1 makes none. The zero
// quality factor proves it, since a single step would end in a division by zero.
TEST(RunPendulum, NegativeStepCountMakesNoStep) {
  const TRecordedRun view =
      RecordRun(TFieldTable().Set(F::TotalSteps, "-1").Set(F::QualityFactor, "0"));
  EXPECT_EQ(view.End, TRunEnding::Completed);
  EXPECT_TRUE(view.ProgressValues.empty());
  EXPECT_TRUE(view.SectionSteps.empty());
}

TEST(RunPendulum, SkippedStepsDecideFromWhereStepsArePlotted) {
  {
    // Skipping more steps than the run has leaves nothing to plot, but the run is still made and
    // its progress still reaches 100.
    const TRecordedRun view =
        RecordRun(TFieldTable().Set(F::TotalSteps, "3000").Set(F::SkippedSteps, "5000"));
    EXPECT_TRUE(view.SectionSteps.empty());
    EXPECT_EQ(view.ProgressValues.back(), 100);
  }
  // A negative count acts like 0: plotting starts with the very first step.
  for (const char* skipped : {"0", "-10"}) {
    const TRecordedRun view =
        RecordRun(TFieldTable().Set(F::TotalSteps, "3000").Set(F::SkippedSteps, skipped));
    // Steps 0 to 20 lie within the tolerance of phase 0.
    ASSERT_EQ(view.SectionSteps.size(), 21u) << skipped;
    EXPECT_EQ(view.SectionSteps.front().StepIndex, 0);
    EXPECT_EQ(view.SectionSteps.back().StepIndex, 20);
  }
}

TEST(RunPendulum, ZeroScalePutsEveryPointOnTheMiddleLine) {
  const TRecordedRun view = RecordRun(
      TFieldTable().Set(F::TotalSteps, "100").Set(F::SkippedSteps, "0").Set(F::VerticalScale, "0"));
  // Without a section step the loop below would pass with nothing checked.
  ASSERT_FALSE(view.SectionSteps.empty());
  for (const TSectionStep& step : view.SectionSteps) EXPECT_EQ(step.PixelY, 333);
}

/// A stop asked for from the observer ends the run at that progress report, with nothing
/// reported after it.
TEST(RunPendulum, AStopEndsTheRunAtTheNextProgressReport) {
  class TStopAt final : public test::TRecordingObserver {
   public:
    // Keeps a reference, so the stop source must outlive the observer.
    explicit TStopAt(std::stop_source& stop) : stop_(stop) {}
    void OnProgress(int percent) override {
      // Records the value before asking for the stop, so that 3 is the last entry the test finds.
      TRecordingObserver::OnProgress(percent);
      if (percent == 3) stop_.request_stop();
    }

   private:
    std::stop_source& stop_;
  };
  // Run with and without the drive thread, since a stop has to end both ways of stepping at the
  // same report.
  for (const TDriveThread driveThread : {TDriveThread::Automatic, TDriveThread::Never}) {
    std::stop_source stop;
    TStopAt observer(stop);
    EXPECT_EQ(RunPendulum(TFieldTable().Parameters(), observer, stop.get_token(),
                          {.DriveThread = driveThread}),
              TRunEnding::Stopped);
    EXPECT_EQ(observer.ProgressValues.back(), 3);
    ASSERT_FALSE(observer.SectionSteps.empty());
    // Three percent of 20,000,000 is step 600,000, the last one that may have been reported.
    EXPECT_LT(observer.SectionSteps.back().StepIndex, 600001);
  }
}

/// The drive phase of every step, formed as the run forms it: a running sum rounded to double.
std::vector<double> DrivePhases(const TRunParameters& params) {
  // The control word must be set before the first sum and stay set until the last, or the phases
  // could round differently from those of the run.
  const TX87ControlScope controlWord;
  // Kept in long double: the run rounds the sum, not the advance, and rounding here as well would
  // make the phases drift apart.
  const long double advance = static_cast<long double>(StepSize) * params.DriveFrequency;
  std::vector<double> phases;
  // The advance is added before the phase is stored, so phases[i] belongs to step i and the first
  // entry is one advance, not 0. The vector holds TotalSteps + 1 entries.
  double phase = 0;
  for (std::int64_t i = 0; i <= params.TotalSteps; ++i)
    phases.push_back(phase = static_cast<double>(phase + advance));
  return phases;
}

struct TPhaseCase {
  const char* Position;
  const char* Frequency;
};

/// One row per drive period after the skipped steps, each the first step whose phase has passed
/// the position (modulo a turn).
TEST(PhaseSection, OneRowPerDrivePeriodAtTheSamePhase) {
  // Includes positions off the cosine's peaks, a drive that runs backwards and a faster one, as
  // the rule must not depend on the cosine's slope or on the drive's direction.
  const TPhaseCase cases[] = {{"0", "0.6666666"},           {"1", "0.6666666"},
                              {"3.141592654", "0.6666666"}, {"6.28", "0.6666666"},
                              {"1", "-0.6666666"},          {"2", "5"}};
  constexpr long double kTwoPi = 6.283185307179586476925L;
  for (const auto& c : cases) {
    const TRunParameters params = TFieldTable()
                                      .Set(F::SectionPosition, c.Position)
                                      .Set(F::DriveFrequency, c.Frequency)
                                      .Set(F::TotalSteps, "1000000")
                                      .Set(F::SkippedSteps, "100000")
                                      .Parameters();
    test::TRecordingObserver observer;
    RunPendulum(params, observer, {}, {.Section = TSectionKind::Phase});
    const std::vector<double> phases = DrivePhases(params);
    const long double advance = std::fabs(StepSize * params.DriveFrequency);
    const long double period = kTwoPi / advance;
    // Counted from the phase just before the first plotted step, hence the - 1. At frequency
    // 0.6666666 the 900,001 steps advance the phase by 60.0, which is 9.55 turns and allows 9 or
    // 10 rows; at frequency 5 it is 71.6 turns.
    const long double turns = std::fabs(phases.back() - phases[params.SkippedSteps - 1]) / kTwoPi;
    // As many rows as whole turns of the drive, give or take the turn cut at either end.
    EXPECT_GE(observer.SectionSteps.size(), static_cast<std::size_t>(turns)) << c.Position;
    EXPECT_LE(observer.SectionSteps.size(), static_cast<std::size_t>(turns) + 1) << c.Position;
    for (std::size_t k = 0; k < observer.SectionSteps.size(); ++k) {
      const std::int64_t i = observer.SectionSteps[k].StepIndex;
      // How far past the position the phase lies, along the drive's direction.
      long double past = std::fmod((static_cast<long double>(phases[i]) - params.SectionPosition) *
                                       (params.DriveFrequency < 0 ? -1 : 1),
                                   kTwoPi);
      // std::fmod keeps the sign of its first argument, so a phase still short of the position by
      // its raw value is moved into 0 to 2 pi.
      if (past < 0) past += kTwoPi;
      // The row must be the first step past the position, so it lies less than one advance beyond
      // it; the factor leaves room for rounding.
      EXPECT_LT(past, advance * 1.000001L) << c.Position << ", step " << i;
      if (k > 0) {
        // A period is rarely a whole number of steps: at 0.6666666 it is 94,247.8, so neighbouring
        // rows are 94,247 or 94,248 steps apart.
        EXPECT_NEAR(static_cast<double>(i - observer.SectionSteps[k - 1].StepIndex),
                    static_cast<double>(period), 1.0)
            << c.Position;
      }
    }
  }
}

struct TContinueCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
  TRunOptions Options;
};

/// A run continued gives, at the steps it adds, what one run of the summed length gives.
TEST(PendulumRun, AContinuedRunGivesTheRowsOfOneLongerRun) {
  // In the case that skips 150,000 steps, a stretch has 100,001, so the first Advance reports no
  // row and the second starts to in its middle: the skip count runs from the start of the whole
  // run, not of each stretch.
  const TContinueCase cases[] = {
      {"chaos, one thread",
       {{F::TotalSteps, "150000"}, {F::SkippedSteps, "0"}},
       {.DriveThread = TDriveThread::Never}},
      {"chaos, drive thread", {{F::TotalSteps, "150000"}, {F::SkippedSteps, "0"}}, {}},
      {"position pi, skipping past the first run",
       {{F::TotalSteps, "100000"}, {F::SkippedSteps, "150000"}, {F::SectionPosition, "3.14159265"}},
       {}},
      {"the exact phase",
       {{F::TotalSteps, "200000"}, {F::SectionPosition, "1"}},
       {.Section = TSectionKind::Phase}},
  };
  for (const auto& c : cases) {
    TFieldTable fields;
    for (const auto& [field, text] : c.Fields) fields.Set(field, text);
    const TRunParameters params = fields.Parameters();
    TRunParameters longer = params;
    longer.TotalSteps = 3 * params.TotalSteps + 2;  // three runs of TotalSteps + 1 steps
    test::TRecordingObserver whole, pieces;
    RunPendulum(longer, whole, {}, c.Options);
    TPendulumRun run(params, c.Options);
    // Each call makes another TotalSteps + 1 steps. With 150000 that is 3 * 150,001 = 450,003
    // steps, the same as one run whose last index is 450,002.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(run.Advance(pieces), TRunEnding::Completed) << c.Name;
    EXPECT_EQ(run.StepsMade(), longer.TotalSteps + 1) << c.Name;
    ASSERT_FALSE(whole.SectionSteps.empty()) << c.Name;
    ASSERT_EQ(pieces.SectionSteps.size(), whole.SectionSteps.size()) << c.Name;
    // Compares bits, not values, so a changed last digit or a zero of the other sign also fails.
    // The size check above must come first, as it bounds the bytes read.
    EXPECT_EQ(std::memcmp(pieces.SectionSteps.data(), whole.SectionSteps.data(),
                          whole.SectionSteps.size() * sizeof(TSectionStep)),
              0)
        << c.Name;
  }
}

/// A run stopped and continued goes on from the step it stopped at.
TEST(PendulumRun, AStoppedRunGoesOnFromWhereItStopped) {
  class TStopOnce final : public test::TRecordingObserver {
   public:
    void OnProgress(int percent) override {
      TRecordingObserver::OnProgress(percent);
      if (percent == 37) Stop.request_stop();
    }
    // Public, because the test takes the token for Advance from it.
    std::stop_source Stop;
  };
  const TRunParameters params =
      TFieldTable().Set(F::TotalSteps, "300000").Set(F::SkippedSteps, "0").Parameters();
  TRunParameters longer = params;
  longer.TotalSteps = 3 * params.TotalSteps + 2;  // beyond the step the pieces reach
  test::TRecordingObserver whole;
  RunPendulum(longer, whole);
  TPendulumRun run(params);
  TStopOnce pieces;
  // The stop comes at 37 percent, near step 111,000, well inside the first stretch.
  EXPECT_EQ(run.Advance(pieces, pieces.Stop.get_token()), TRunEnding::Stopped);
  const std::int64_t stoppedAt = run.StepsMade();
  EXPECT_LT(stoppedAt, params.TotalSteps);
  // Called without the token: the stop source stays in its requested state and would otherwise end
  // these stretches too.
  run.Advance(pieces);
  run.Advance(pieces);
  // The rows of the longer run up to the step reached.
  const std::int64_t reached = run.StepsMade() - 1;
  // Makes sure that the long run covers the step reached; otherwise rows would be missing from the
  // expected list.
  ASSERT_LT(reached, longer.TotalSteps);
  std::vector<TSectionStep> expected;
  for (const TSectionStep& step : whole.SectionSteps)
    if (step.StepIndex <= reached) expected.push_back(step);
  ASSERT_EQ(pieces.SectionSteps.size(), expected.size());
  EXPECT_EQ(std::memcmp(pieces.SectionSteps.data(), expected.data(),
                        expected.size() * sizeof(TSectionStep)),
            0);
}

/// Pieces of any size, pausing after section steps or not, report what whole stretches report:
/// the same section steps and progress values, and a pause ends its piece at the section step.
TEST(PendulumRun, PiecesReportWhatWholeStretchesReport) {
  struct TPieceCase {
    std::int64_t Piece;
    TRunPause Pause;
    TSectionKind Section;
  };
  // A stretch here is 100,001 steps. Pieces of 1 and 977 split it, while 123457 and 2^40 are
  // longer than it, so such a piece has to end at the stretch's end or, with the pause, at a
  // section step.
  const TPieceCase cases[] = {
      {1, TRunPause::Never, TSectionKind::Cosine},
      {977, TRunPause::AfterSectionStep, TSectionKind::Cosine},
      {123457, TRunPause::Never, TSectionKind::Phase},
      {std::int64_t{1} << 40, TRunPause::AfterSectionStep, TSectionKind::Phase},
  };
  const TRunParameters params =
      TFieldTable().Set(F::TotalSteps, "100000").Set(F::SkippedSteps, "0").Parameters();
  for (const auto& c : cases) {
    const TRunOptions options{.DriveThread = TDriveThread::Never, .Section = c.Section};
    test::TRecordingObserver whole, pieces;
    whole.Heartbeat = pieces.Heartbeat = 5000;
    TPendulumRun wholeRun(params, options), piecesRun(params, options);
    for (int k = 0; k < 3; ++k) wholeRun.Advance(whole);
    // The first stretch whole, the next two in pieces: they go on from where Advance ended.
    piecesRun.Advance(pieces);
    // Both runs must finish on the same count, which also shows that no piece runs on past the end
    // of its stretch.
    while (piecesRun.StepsMade() < wholeRun.StepsMade()) {
      const std::size_t before = pieces.SectionSteps.size();
      // A piece that made no step would keep this loop going for ever, so that ends the test.
      ASSERT_GT(piecesRun.AdvanceBy(pieces, c.Piece, c.Pause), 0);
      if (c.Pause == TRunPause::AfterSectionStep && pieces.SectionSteps.size() > before) {
        // A pausing piece may report one section step at most, and that step must be the last it
        // made.
        ASSERT_EQ(pieces.SectionSteps.size(), before + 1);
        EXPECT_EQ(pieces.SectionSteps.back().StepIndex, piecesRun.StepsMade() - 1);
      }
    }
    EXPECT_EQ(piecesRun.StepsMade(), wholeRun.StepsMade());
    EXPECT_EQ(pieces.ProgressValues, whole.ProgressValues) << c.Piece;
    ASSERT_FALSE(whole.SectionSteps.empty());
    ASSERT_EQ(pieces.SectionSteps.size(), whole.SectionSteps.size()) << c.Piece;
    EXPECT_EQ(std::memcmp(pieces.SectionSteps.data(), whole.SectionSteps.data(),
                          whole.SectionSteps.size() * sizeof(TSectionStep)),
              0)
        << c.Piece;
    // Equal rows are not enough: the state after the last step must match too, or a further
    // stretch could differ.
    EXPECT_EQ(std::memcmp(&piecesRun.State(), &wholeRun.State(), sizeof(TPendulumState)), 0);
  }
}

/// A fault in a piece counts the faulting step's pendulum step when the fault came after it.
TEST(PendulumRun, AFaultInAPieceCountsItsPendulumStepWhenItWasComplete) {
  struct TFaultCase {
    F Field;
    const char* Text;
    // Expected count of completed pendulum steps. It can be one more than StepsMade, which leaves
    // out a step that faulted, even if its pendulum part was done.
    std::int64_t PendulumSteps;
  };
  const TFaultCase cases[] = {
      {F::QualityFactor, "0", 0},  // in the pendulum step
      {F::TotalSteps, "0", 1},     // in the progress value's 0 / 0 after it
  };
  for (const auto& c : cases) {
    TPendulumRun run(TFieldTable().Set(c.Field, c.Text).Parameters());
    test::TRecordingObserver observer;
    // The base class is named because the two cases raise different faults, a division by zero and
    // an invalid operation.
    EXPECT_THROW(run.AdvanceBy(observer, 100), ERuntimeError) << c.Text;
    EXPECT_EQ(run.FaultStep(), 0);
    EXPECT_EQ(run.StepsMade(), 0);
    EXPECT_EQ(run.PendulumSteps(), c.PendulumSteps) << c.Text;
    EXPECT_EQ(run.AdvanceBy(observer, 100), 0);  // no step after a fault
  }
}

/// A fault ends the run for good.
TEST(PendulumRun, AFaultedRunDoesNotGoOn) {
  TPendulumRun run(TFieldTable().Set(F::QualityFactor, "0").Parameters());
  test::TRecordingObserver observer;
  EXPECT_THROW(run.Advance(observer), EZeroDivide);
  // Ask this before continuing: Advance on a faulted run doesn't throw again but returns Completed
  // without a step, so its result alone doesn't tell a finished run from a dead one.
  EXPECT_FALSE(run.CanGoOn());
  EXPECT_EQ(run.Advance(observer), TRunEnding::Completed);
  EXPECT_TRUE(observer.SectionSteps.empty());
}

}  // namespace
}  // namespace swaylab
