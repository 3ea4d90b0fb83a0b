#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "RecordingObserver.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"
#include "sim/RunGroup.h"
#include "sim/RunLoop.h"
#include "sweep/SweepValues.h"

namespace swaylab {
namespace {

using F = TParameterField;
using TFields = std::vector<std::pair<F, const char*>>;

/// What a run gave: its section steps, its fault with the step it came in, and its measures.
struct TOutcome {
  std::vector<TSectionStep> Rows;
  std::string Fault;
  std::int64_t FaultStep = -1;
  std::optional<TRunMeasures> Measures;
  std::vector<int> Progress;
};

test::TFieldTable TableOf(const TFields& fields) {
  test::TFieldTable table;
  for (const auto& [field, text] : fields) table.Set(field, text);
  return table;
}

/// The one-thread stepper, counting the steps it began.
class TCountingStepper {
 public:
  TCountingStepper(const TRunParameters& params, const TPendulumState& start)
      : stepper_(params, start) {}
  void Step() {
    ++Begun;
    stepper_.Step();
  }
  const TPendulumState& State() const { return stepper_.State(); }
  std::int64_t Begun = 0;

 private:
  TPendulumStepper stepper_;
};

/// The index of the step in which the run faults: the run loop of RunPendulum with the stepper
/// of TDriveThread::Never, counting its steps.
template <class Section>
std::int64_t FaultStepOf(const TRunParameters& params, std::string& fault) {
  const TX87ControlScope controlWord;
  TRunPoint point = StartPoint(params);
  TCountingStepper stepper(params, point.State);
  test::TRecordingObserver observer;
  try {
    RunSteps(params, Section(params), stepper, observer, {}, point, params.TotalSteps);
  } catch (const ERuntimeError& error) {
    fault = error.what();
    return stepper.Begun - 1;
  }
  return -1;
}

/// The run alone, as RunValue runs it: RunPendulum on this thread, with a measurer.
TOutcome SingleRun(const TFields& fields, TSectionKind section) {
  const test::TFieldTable table = TableOf(fields);
  test::TRecordingObserver observer;
  std::optional<TRunMeasurer> measurer;
  std::optional<TPendulumRun> run;
  TOutcome outcome;
  try {
    const TRunParameters params = table.Parameters();
    measurer.emplace(params);
    run.emplace(params, TRunOptions{.DriveThread = TDriveThread::Never,
                                    .Section = section,
                                    .Measurer = &*measurer});
    run->Advance(observer);
  } catch (const ERuntimeError& error) {
    outcome.Fault = error.what();
  }
  outcome.Rows = std::move(observer.SectionSteps);
  outcome.Progress = std::move(observer.ProgressValues);
  if (measurer) outcome.Measures = measurer->Result();
  if (!outcome.Fault.empty() && measurer) {
    std::string fault;
    const TRunParameters params = table.Parameters();
    outcome.FaultStep = section == TSectionKind::Phase ? FaultStepOf<TPhaseSection>(params, fault)
                                                       : FaultStepOf<TSectionTest>(params, fault);
    EXPECT_EQ(fault, outcome.Fault);
    // The run tells the step of its fault itself, as the steps begun give it.
    if (run) {
      EXPECT_EQ(run->FaultStep(), outcome.FaultStep) << outcome.Fault;
    }
  }
  if (outcome.Fault.empty() && run) {
    EXPECT_EQ(run->FaultStep(), -1);
  }
  return outcome;
}

/// The values run in consecutive groups of `width` runs, with measurers or without.
std::vector<TOutcome> GroupRuns(const std::vector<TFields>& values, std::size_t width,
                                TSectionKind section, bool measure) {
  std::vector<TGroupRun> runs;
  std::vector<test::TRecordingObserver> observers(values.size());
  std::vector<std::optional<TRunMeasurer>> measurers(values.size());
  for (std::size_t v = 0; v < values.size(); ++v) {
    const TRunParameters params = TableOf(values[v]).Parameters();
    if (measure) measurers[v].emplace(params);
    runs.push_back({params, &observers[v], measure ? &*measurers[v] : nullptr});
  }
  std::vector<TOutcome> outcomes(values.size());
  for (std::size_t first = 0; first < runs.size(); first += width) {
    const std::size_t count = std::min(width, runs.size() - first);
    const std::vector<TGroupRunEnd> ends = RunGroup(std::span(runs).subspan(first, count), section);
    EXPECT_EQ(ends.size(), count);
    for (std::size_t r = 0; r < count; ++r) {
      TOutcome& outcome = outcomes[first + r];
      outcome.Rows = std::move(observers[first + r].SectionSteps);
      outcome.Progress = std::move(observers[first + r].ProgressValues);
      EXPECT_NE(ends[r].Ending, TRunEnding::Stopped);
      EXPECT_EQ(ends[r].Ending == TRunEnding::Faulted, !ends[r].Fault.empty());
      outcome.Fault = ends[r].Fault;
      outcome.FaultStep = ends[r].FaultStep;
      if (measure) outcome.Measures = measurers[first + r]->Result();
    }
  }
  return outcomes;
}

/// The values of one group: each field list on top of the defaults.
struct TGroupCase {
  const char* Name;
  std::vector<TFields> Values;
};

std::vector<TGroupCase> GroupCases() {
  std::vector<TGroupCase> cases;
  // A sweep of the amplitude: one drive and one section test for all.
  TGroupCase& amplitudes = cases.emplace_back(TGroupCase{"amplitudes", {}});
  for (const char* amplitude : {"1.0", "1.07", "1.15", "1.35", "1.47", "1.5"})
    amplitudes.Values.push_back(
        {{F::ForceAmplitude, amplitude}, {F::TotalSteps, "200000"}, {F::SkippedSteps, "0"}});
  // Faults at different steps, between runs that go on: of the step, the progress, the pixel
  // mapping and the section test.
  cases.push_back(
      {"faults",
       {{{F::TotalSteps, "150000"}},
        {{F::QualityFactor, "0"}},  // divides by zero in step 0
        {{F::QualityFactor, "-2"}, {F::TotalSteps, "2000000"}, {F::SkippedSteps, "0"}},
        {{F::OmegaStart, "1E308"}},
        // Damping so strong that the angular velocity overflows in the first step, or cannot be
        // mapped to a pixel after it.
        {{F::QualityFactor, "1E-320"}},
        {{F::QualityFactor, "1E-320"}, {F::SkippedSteps, "0"}},  // a measured step that faults
        {{F::QualityFactor, "1E-310"}},
        {{F::ThetaStart, "1E19"}, {F::TotalSteps, "3000"}, {F::SkippedSteps, "0"}},
        {{F::DriveFrequency, "1.7E308"}, {F::SkippedSteps, "0"}},
        {{F::DriveFrequency, "1.7E304"}, {F::TotalSteps, "100000"}},
        // The phase's sum overflows where no section test would.
        {{F::DriveFrequency, "1.7E307"}, {F::TotalSteps, "200000"}, {F::SkippedSteps, "300000"}},
        {{F::VerticalScale, "1E300"}},
        {{F::VerticalScale, "5E16"}, {F::TotalSteps, "200000"}},
        {{F::QualityFactor, "-0.5"}, {F::TotalSteps, "200000"}},
        {{F::TotalSteps, "0"}},
        {{F::TotalSteps, "-5"}, {F::QualityFactor, "0"}},
        {{F::TotalSteps, "120000"}, {F::SkippedSteps, "-3"}}}});
  // A sweep of the step count: runs that end at different steps, down to none.
  TGroupCase& steps = cases.emplace_back(TGroupCase{"steps", {}});
  static const char* const kSteps[] = {"-1",    "0",     "1",     "2",     "20",     "21",
                                       "22",    "1000",  "4095",  "4096",  "4097",   "9999",
                                       "20000", "50000", "70000", "94230", "100001", "120000"};
  for (const char* count : kSteps)
    steps.Values.push_back({{F::TotalSteps, count}, {F::SkippedSteps, "0"}});
  // Different drives, and the same drive with different section positions.
  cases.push_back(
      {"drives",
       {{{F::TotalSteps, "100000"}},
        {{F::TotalSteps, "100000"}, {F::DriveFrequency, "-0.6666666"}},
        {{F::TotalSteps, "100000"}, {F::SectionPosition, "3.14159265"}},
        {{F::TotalSteps, "20000"}, {F::DriveFrequency, "2000"}, {F::SkippedSteps, "-3"}},
        {{F::TotalSteps, "100000"}, {F::SectionPosition, "1.57"}},
        {{F::TotalSteps, "300"},
         {F::DriveFrequency, "1e23"},
         {F::SectionPosition, "1.5707963267948966"}},
        {{F::TotalSteps, "100000"}, {F::DriveFrequency, "0.5"}},
        {{F::TotalSteps, "100000"}, {F::ForceAmplitude, "1.5"}}}});
  // Odd sizes, with periodic runs and a steep section position.
  cases.push_back({"three",
                   {{{F::TotalSteps, "90000"}, {F::ForceAmplitude, "1.07"}},
                    {{F::TotalSteps, "90000"}, {F::SectionPosition, "1"}},
                    {{F::TotalSteps, "90000"}, {F::PixelSize, "0"}, {F::VerticalScale, "0"}}}});
  cases.push_back({"one", {{{F::TotalSteps, "50000"}, {F::ThetaStart, "-1.5707963"}}}});
  return cases;
}

bool SameRows(const std::vector<TSectionStep>& a, const std::vector<TSectionStep>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TSectionStep)) == 0);
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// Every number to the bit (NaNs too), the period and the verdict.
bool SameMeasures(const std::optional<TRunMeasures>& a, const std::optional<TRunMeasures>& b) {
  if (!a || !b) return !a && !b;
  return SameBits(a->Lambda1, b->Lambda1) && SameBits(a->Lambda1Error, b->Lambda1Error) &&
         SameBits(a->Lambda2, b->Lambda2) && SameBits(a->SumCheck, b->SumCheck) &&
         a->Period == b->Period && SameBits(a->Rotation, b->Rotation) && a->Verdict == b->Verdict;
}

struct TGroupConfig {
  int Width;
  TSectionKind Section;
  bool Measure;
};

/// Every case's single runs for each section test, made once for every configuration.
class RunGroupConfig : public ::testing::TestWithParam<TGroupConfig> {
 protected:
  static const std::vector<TOutcome>& Singles(TSectionKind section, const TGroupCase& c) {
    static std::map<std::pair<TSectionKind, std::string>, std::vector<TOutcome>> singles;
    std::vector<TOutcome>& outcomes = singles[{section, c.Name}];
    if (outcomes.empty())
      for (const TFields& fields : c.Values) outcomes.push_back(SingleRun(fields, section));
    return outcomes;
  }
};

TEST_P(RunGroupConfig, EveryRunGivesWhatItGivesAlone) {
  const TGroupConfig& config = GetParam();
  for (const TGroupCase& c : GroupCases()) {
    const std::vector<TOutcome>& singles = Singles(config.Section, c);
    const std::vector<TOutcome> grouped =
        GroupRuns(c.Values, static_cast<std::size_t>(config.Width), config.Section, config.Measure);
    for (std::size_t v = 0; v < c.Values.size(); ++v) {
      EXPECT_TRUE(SameRows(grouped[v].Rows, singles[v].Rows))
          << c.Name << ", value " << v << ": " << grouped[v].Rows.size() << " rows, alone "
          << singles[v].Rows.size();
      EXPECT_EQ(grouped[v].Fault, singles[v].Fault) << c.Name << ", value " << v;
      EXPECT_EQ(grouped[v].FaultStep, singles[v].FaultStep) << c.Name << ", value " << v;
      EXPECT_EQ(grouped[v].Progress, singles[v].Progress) << c.Name << ", value " << v;
      if (config.Measure) {
        EXPECT_TRUE(SameMeasures(grouped[v].Measures, singles[v].Measures))
            << c.Name << ", value " << v;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, RunGroupConfig,
    ::testing::Values(TGroupConfig{1, TSectionKind::Cosine, true},
                      TGroupConfig{2, TSectionKind::Cosine, true},
                      TGroupConfig{3, TSectionKind::Cosine, false},
                      TGroupConfig{kDefaultGroupWidth, TSectionKind::Cosine, true},
                      TGroupConfig{kMaxGroupWidth + 2, TSectionKind::Cosine, false},
                      TGroupConfig{1, TSectionKind::Phase, false},
                      TGroupConfig{2, TSectionKind::Phase, true},
                      TGroupConfig{kDefaultGroupWidth, TSectionKind::Phase, true}),
    [](const auto& info) {
      return "Width" + std::to_string(info.param.Width) +
             (info.param.Section == TSectionKind::Phase ? "Phase" : "Cosine") +
             (info.param.Measure ? "Measured" : "");
    });

TEST(RunGroup, TheCasesFaultAtDifferentStepsAndMeasureSomething) {
  // So that the groups above lose their runs one by one, not all at once.
  std::vector<std::int64_t> faultSteps;
  const std::vector<TGroupCase> cases = GroupCases();
  for (const TFields& fields : cases[1].Values) {
    const TOutcome single = SingleRun(fields, TSectionKind::Cosine);
    if (!single.Fault.empty()) faultSteps.push_back(single.FaultStep);
  }
  ASSERT_EQ(faultSteps.size(), 12u);
  std::sort(faultSteps.begin(), faultSteps.end());
  EXPECT_EQ(faultSteps.front(), 0);
  EXPECT_GT(faultSteps.back(), 100000);
  EXPECT_EQ(std::unique(faultSteps.begin(), faultSteps.end()) - faultSteps.begin(), 6);
  // The amplitudes give real exponents, and the phase section a row once per drive period.
  const TOutcome periodic = SingleRun(cases[0].Values[1], TSectionKind::Phase);
  ASSERT_TRUE(periodic.Measures);
  EXPECT_LT(periodic.Measures->Lambda1, 0);
  EXPECT_EQ(periodic.Rows.size(), 2u);  // 200,000 steps: two drive periods of 94,248
}

TEST(RunValues, EachValueGetsWhatRunValueGivesIt) {
  const TFields values[] = {
      {{F::TotalSteps, "120000"}, {F::SkippedSteps, "0"}},
      {{F::TotalSteps, "1.5"}},                             // does not convert
      {{F::ForceAmplitude, "x"}, {F::QualityFactor, "0"}},  // the text's error comes first
      {{F::QualityFactor, "0"}},
      {{F::TotalSteps, "100000"}, {F::ForceAmplitude, "1.5"}, {F::SectionPosition, "1e400"}},
      {{F::TotalSteps, "20000"}, {F::DriveFrequency, "1.7E308"}, {F::SkippedSteps, "0"}},
      {{F::TotalSteps, "150000"}, {F::SectionPosition, "3.14159265"}},
      {{F::TotalSteps, "-1"}},
  };
  std::vector<TFieldTexts> texts;
  for (const TFields& fields : values) texts.push_back(TableOf(fields).Texts());
  for (const bool perCrossing : {false, true}) {
    for (const TSectionKind section : {TSectionKind::Cosine, TSectionKind::Phase}) {
      for (const bool measure : {false, true}) {
        // Every value ends with its 100 progress points, the faulted ones too.
        TSweepProgress groupProgress, aloneProgress;
        const TValueOptions options{perCrossing, section, measure, &groupProgress};
        const std::vector<TValueResult> together = RunValues(texts, options);
        EXPECT_EQ(groupProgress.Points(), 100 * std::ssize(texts));
        ASSERT_EQ(together.size(), texts.size());
        for (std::size_t v = 0; v < texts.size(); ++v) {
          TValueOptions aloneOptions = options;
          aloneOptions.Progress = &aloneProgress;
          const TValueResult alone = RunValue(texts[v], aloneOptions);
          EXPECT_EQ(aloneProgress.Points(), 100 * static_cast<std::int64_t>(v + 1)) << v;
          const std::string which =
              "value " + std::to_string(v) + (perCrossing ? ", per crossing" : "") +
              (section == TSectionKind::Phase ? ", phase" : "") + (measure ? ", measured" : "");
          EXPECT_EQ(together[v].Fault, alone.Fault) << which;
          EXPECT_EQ(together[v].FaultStep, alone.FaultStep) << which;
          std::vector<TSectionStep> a, b;
          together[v].Rows.ForEachRow(
              [&](const TSectionStep& step) { return a.push_back(step), true; });
          alone.Rows.ForEachRow([&](const TSectionStep& step) { return b.push_back(step), true; });
          EXPECT_TRUE(SameRows(a, b)) << which << ": " << a.size() << " rows, alone " << b.size();
          EXPECT_TRUE(SameMeasures(together[v].Measures, alone.Measures)) << which;
          EXPECT_EQ(together[v].Measures.has_value(), measure && v != 1 && v != 2 && v != 4)
              << which;
        }
        EXPECT_EQ(together[1].Fault, "'1.5' is not a valid integer value");
        // A fault's step: none for a run that completes or whose text does not convert.
        EXPECT_EQ(together[0].FaultStep, -1);
        EXPECT_EQ(together[1].FaultStep, -1);
        EXPECT_EQ(together[3].FaultStep, 0);
        EXPECT_GT(together[5].FaultStep, 0);
        EXPECT_EQ(together[4].Fault, "Floating point overflow");  // the position's text
        EXPECT_EQ(together[5].Fault, "Floating point overflow");  // the phase's sum
        EXPECT_FALSE(together[6].Rows.Empty());
      }
    }
  }
}

TEST(RunValues, AStopBeforeTheStartEndsEachRunAfterItsFirstStepAsRunValueDoes) {
  std::vector<TFieldTexts> texts;
  for (const char* steps : {"2000000000", "-1", "0", "100000"})
    texts.push_back(TableOf({{F::TotalSteps, steps}, {F::SkippedSteps, "0"}}).Texts());
  std::stop_source source;
  source.request_stop();
  TSweepProgress groupProgress, aloneProgress;
  const TValueOptions options{.Measure = true, .Progress = &groupProgress};
  const std::vector<TValueResult> together = RunValues(texts, options, source.get_token());
  // A stopped value's progress is its own (0 here); an ended one has all its 100 points.
  EXPECT_EQ(groupProgress.Points(), 200);
  TValueOptions aloneOptions = options;
  aloneOptions.Progress = &aloneProgress;
  const bool stopped[] = {true, false, false, true};  // -1 makes no step; 0 faults in step 0
  for (std::size_t v = 0; v < texts.size(); ++v) {
    const TValueResult alone = RunValue(texts[v], aloneOptions, source.get_token());
    EXPECT_EQ(together[v].Stopped, stopped[v]) << "value " << v;
    EXPECT_EQ(alone.Stopped, stopped[v]) << "value " << v;
    EXPECT_EQ(together[v].Fault, alone.Fault) << "value " << v;
    EXPECT_EQ(together[v].Rows.Size(), alone.Rows.Size()) << "value " << v;
    EXPECT_TRUE(SameMeasures(together[v].Measures, alone.Measures)) << "value " << v;
  }
  EXPECT_EQ(aloneProgress.Points(), 200);
  EXPECT_EQ(together[0].Rows.Size(), 1u);  // step 0 lies on the section
}

/// An observer that asks the group to stop at its 21st section step, the last of the first
/// crossing.
class TStoppingObserver final : public TRunObserver {
 public:
  explicit TStoppingObserver(std::stop_source& source) : source_(source) {}
  void OnSectionStep(const TSectionStep& step) override {
    Rows.push_back(step);
    if (Rows.size() == 21) source_.request_stop();
  }
  std::vector<TSectionStep> Rows;

 private:
  std::stop_source& source_;
};

TEST(RunGroup, AStopEndsTheRunsStillGoingWithinAFewThousandSteps) {
  std::stop_source source;
  TStoppingObserver stopper(source);
  test::TRecordingObserver other;
  const TRunParameters params =
      TableOf({{F::SkippedSteps, "0"}, {F::TotalSteps, "2000000000"}}).Parameters();
  TRunParameters shortRun = params;
  shortRun.TotalSteps = 10;
  const TGroupRun runs[] = {{params, &stopper}, {params, &other}, {shortRun, nullptr}};
  const std::vector<TGroupRunEnd> ends = RunGroup(runs, TSectionKind::Cosine, source.get_token());
  EXPECT_EQ(ends[0].Ending, TRunEnding::Stopped);
  EXPECT_EQ(ends[1].Ending, TRunEnding::Stopped);
  EXPECT_EQ(ends[2].Ending, TRunEnding::Completed);  // ended before the stop was seen
  // Steps 0 to 20 lie on the section; the rows until the stop are the run's first ones.
  EXPECT_EQ(stopper.Rows.size(), 21u);
  EXPECT_TRUE(SameRows(stopper.Rows, other.SectionSteps));
  const TOutcome alone =
      SingleRun({{F::SkippedSteps, "0"}, {F::TotalSteps, "20000"}}, TSectionKind::Cosine);
  ASSERT_GE(alone.Rows.size(), 21u);
  EXPECT_TRUE(SameRows(stopper.Rows,
                       std::vector<TSectionStep>(alone.Rows.begin(), alone.Rows.begin() + 21)));
}

TEST(RunGroup, EachRunIsToldAsItLeavesTheGroup) {
  const TRunParameters params = TableOf({{F::SkippedSteps, "0"}}).Parameters();
  std::vector<TGroupRun> runs;
  for (const std::int32_t steps : {100000, 10, -1, 5000})
    runs.push_back({params, nullptr}), runs.back().Parameters.TotalSteps = steps;
  runs.push_back({TableOf({{F::QualityFactor, "0"}}).Parameters(), nullptr});
  std::vector<std::pair<std::size_t, TGroupRunEnd>> told;
  const std::vector<TGroupRunEnd> ends =
      RunGroup(runs, TSectionKind::Cosine, {},
               [&](std::size_t run, const TGroupRunEnd& end) { told.emplace_back(run, end); });
  // The run of no step at once, then the others by the step at which they ended.
  const std::size_t order[] = {2, 4, 1, 3, 0};
  ASSERT_EQ(told.size(), std::size(order));
  for (std::size_t k = 0; k < told.size(); ++k) {
    EXPECT_EQ(told[k].first, order[k]);
    EXPECT_EQ(told[k].second.Fault, ends[told[k].first].Fault);
    EXPECT_EQ(told[k].second.FaultStep, ends[told[k].first].FaultStep);
  }
  EXPECT_EQ(ends[4].Fault, "Floating point division by zero");
}

/// An observer whose third section step fails, as a full disk would fail a row.
class TFailingObserver final : public TRunObserver {
 public:
  void OnSectionStep(const TSectionStep& step) override {
    if (++count_ == 3) throw ERuntimeError("the row could not be kept");
    Rows.push_back(step);
  }
  std::vector<TSectionStep> Rows;

 private:
  int count_ = 0;
};

TEST(RunGroup, AFaultOfTheObserverEndsItsRunAtThatStepAsItEndsARunAlone) {
  const TRunParameters params = TableOf({{F::TotalSteps, "100000"}}).Parameters();
  TFailingObserver failing, single;
  test::TRecordingObserver other;
  const TGroupRun runs[] = {{params, &failing}, {params, &other}};
  const std::vector<TGroupRunEnd> ends = RunGroup(runs);
  std::string fault;
  try {
    RunPendulum(params, single, {}, {.DriveThread = TDriveThread::Never});
  } catch (const ERuntimeError& error) {
    fault = error.what();
  }
  EXPECT_EQ(ends[0].Ending, TRunEnding::Faulted);
  EXPECT_EQ(ends[0].Fault, fault);
  EXPECT_EQ(ends[0].FaultStep, other.SectionSteps[2].StepIndex);
  EXPECT_TRUE(SameRows(failing.Rows, single.Rows));
  EXPECT_EQ(ends[1].Ending, TRunEnding::Completed);  // the other goes on
  EXPECT_GT(other.SectionSteps.size(), 3u);
}

}  // namespace
}  // namespace swaylab
