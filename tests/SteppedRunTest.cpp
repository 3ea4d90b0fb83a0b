/*
 * Compares the same pendulum run made in several ways. A list of option texts feeds both
 * swaylab-section's entry function and, through TOptionFields, a TSteppedRun advanced in pieces;
 * the section rows must agree as text, and a fault must carry the same message and come at the
 * reference run's step or the one before. The MotionTrack tests then check the samples and section
 * points a track keeps against a plain stepped run, and the MotionClock tests check how frame
 * times become step counts.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceRun.h"
#include "ToolRunner.h"
#include "cmdline/ParameterOptions.h"
#include "motion/MotionClock.h"
#include "motion/MotionTrack.h"
#include "motion/SteppedRun.h"
#include "runtime/FloatFaults.h"
#include "sim/SectionRows.h"
#include "tools/section/SectionTool.h"

namespace swaylab {
namespace {

using TOptions = std::vector<std::pair<std::string, std::string>>;

/// Field texts from command-line options, the defaults elsewhere (--section aside).
class TOptionFields final : public TParameterSource {
 public:
  explicit TOptionFields(const TOptions& options) : options_(options) {}
  std::string ParameterText(TParameterField field) const override {
    // The first matching option wins. --section is ruled out before the lookup, whose result is
    // dereferenced at once, so the other names must be known parameter options.
    for (const auto& [name, text] : options_)
      if (name != "--section" && FindParameterOption(name)->Field == field) return text;
    return DefaultFieldText(field);
  }
  TSectionKind Section() const {
    for (const auto& [name, text] : options_)
      if (name == "--section" && text == "phase") return TSectionKind::Phase;
    return TSectionKind::Cosine;
  }

 private:
  TOptions options_;
};

using test::ReadAll;

struct TToolOutput {
  int Status;
  std::string Rows, Errors;
};

/// What swaylab-section writes for the same options.
TToolOutput SectionTool(const TOptions& options) {
  std::vector<const char*> args = {"swaylab-section"};
  for (const auto& [name, text] : options) {
    args.push_back(name.c_str());
    args.push_back(text.c_str());
  }
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunSectionTool(static_cast<int>(args.size()), args.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

struct TSteppedOutcome {
  std::string Rows;  // as CSV, header first
  std::string Fault;
  std::int64_t FaultStep = -1;
  std::int64_t StepsDone = 0;
};

/// The stepped run, advanced `piece` steps at a time until `stopAt` steps or its end.
TSteppedOutcome RunStepped(const TOptions& options, std::int64_t piece,
                           std::int64_t stopAt = INT64_MAX) {
  // Declared outside the try block, so the rows gathered before a fault are still returned; the
  // header goes in first, as the run's construction can already throw.
  TSteppedOutcome outcome;
  outcome.Rows = SectionCsvHeader();
  try {
    const TOptionFields fields(options);
    TSteppedRun run(ReadRunParameters(fields), fields.Section());
    while (!run.Finished() && run.StepsDone() < stopAt) {
      // Advance reports at most one section point per call, so the row is taken before the next
      // call. The last piece is cut to end at stopAt: with pieces of 4321 and a stop at 100000,
      // step 99383 leaves 617.
      const auto advance = run.Advance(std::min(piece, stopAt - run.StepsDone()));
      if (advance.OnSection) AppendSectionRow(outcome.Rows, run.LastSection());
      outcome.StepsDone = run.StepsDone();
    }
  } catch (const ERuntimeError& fault) {
    outcome.Fault = fault.what();
  }
  return outcome;
}

struct TNumbersCase {
  const char* Name;
  TOptions Options;
  const char* Fault;  // nullptr: the run ends normally
  // True when the fault comes while the run is being constructed, so that no run exists to ask for
  // its step.
  bool BeforeFirstStep = false;
};

const TNumbersCase kNumbersCases[] = {
    {"default fields, 300,000 steps", {{"--steps", "300000"}}, nullptr},
    {"position 6.28, nothing skipped",
     {{"--position", "6.28"}, {"--steps", "300000"}, {"--skip", "0"}},
     nullptr},
    {"position pi", {{"--position", "3.14159265"}, {"--steps", "200000"}}, nullptr},
    {"chaos, falling drive",
     {{"--amplitude", "1.5"},
      {"--frequency", "-0.6666666"},
      {"--steps", "200000"},
      {"--skip", "0"}},
     nullptr},
    {"from the side at rest",
     {{"--theta0", "-1.5707963"}, {"--omega0", "0"}, {"--steps", "150000"}},
     nullptr},
    {"skipping past the first crossings", {{"--skip", "150000"}, {"--steps", "300000"}}, nullptr},
    {"arguments beyond 2^63",
     {{"--frequency", "1E23"},
      {"--position", "1.5707963267948966"},
      {"--steps", "2000"},
      {"--skip", "0"}},
     nullptr},
    {"an angle beyond 2^63", {{"--theta0", "1E19"}, {"--steps", "100"}, {"--skip", "0"}}, nullptr},
    {"a negative step count", {{"--steps", "-5"}}, nullptr},
    {"runaway motion",
     {{"--quality", "-2"}, {"--steps", "2000000000"}},
     "Invalid floating point operation"},
    {"zero quality", {{"--quality", "0"}, {"--steps", "10"}}, "Floating point division by zero"},
    {"zero steps", {{"--steps", "0"}}, "Invalid floating point operation"},
    {"a phase that overflows",
     {{"--frequency", "1.7E308"}, {"--steps", "20000"}, {"--skip", "0"}},
     "Floating point overflow"},
    {"a huge starting velocity",
     {{"--omega0", "1E308"}, {"--steps", "10"}, {"--skip", "0"}},
     "Invalid floating point operation"},
    {"the exact phase, position 1",
     {{"--section", "phase"}, {"--position", "1"}, {"--steps", "400000"}, {"--skip", "0"}},
     nullptr},
    {"the exact phase, chaos, falling drive",
     {{"--section", "phase"},
      {"--amplitude", "1.5"},
      {"--frequency", "-0.6666666"},
      {"--steps", "300000"}},
     nullptr},
    {"the exact phase, a phase that overflows",
     {{"--section", "phase"}, {"--frequency", "1.7E308"}, {"--steps", "20000"}, {"--skip", "0"}},
     "Floating point overflow"},
    {"a scale the axes cannot round",
     {{"--scale", "1E300"}, {"--steps", "100000"}},
     "Invalid floating point operation",
     true},
};

class SteppedRunNumbers : public ::testing::TestWithParam<TNumbersCase> {};

TEST_P(SteppedRunNumbers, SectionStepsAreTheSectionToolsRowsInAnyPieces) {
  const TNumbersCase& c = GetParam();
  const TToolOutput tool = SectionTool(c.Options);
  ASSERT_EQ(tool.Status, c.Fault ? 1 : 0) << tool.Errors;
  if (c.Fault) {
    EXPECT_NE(tool.Errors.find(c.Fault), std::string::npos) << tool.Errors;
  }
  // 2^40 exceeds the step count of each case, so such a piece ends at a section point, a fault or
  // the run's end.
  for (const std::int64_t piece : {std::int64_t{1}, std::int64_t{7}, std::int64_t{1000},
                                   std::int64_t{123457}, std::int64_t{1} << 40}) {
    const TSteppedOutcome stepped = RunStepped(c.Options, piece);
    EXPECT_EQ(stepped.Rows, tool.Rows) << "in pieces of " << piece;
    EXPECT_EQ(stepped.Fault, c.Fault ? c.Fault : "") << "in pieces of " << piece;
  }
  if (!c.Fault) return;
  // The fault comes at the reference run's step: in the step itself, or in what follows it.
  const TOptionFields fields(c.Options);
  // An optional keeps the run reachable after Advance throws, and stays empty if the constructor
  // throws.
  std::optional<TSteppedRun> run;
  try {
    run.emplace(ReadRunParameters(fields), fields.Section());
    while (!run->Finished()) run->Advance(1 << 20);
  } catch (const ERuntimeError&) {
  }
  const test::TReferenceOutcome reference = test::RunReference(fields);
  EXPECT_EQ(reference.Fault, c.Fault);
  if (c.BeforeFirstStep) {
    EXPECT_FALSE(run.has_value());  // as the run's first axes fail, before any step
    return;
  }
  ASSERT_TRUE(run.has_value());
  EXPECT_TRUE(run->Faulted());
  // With a fault at step 500 the reference may have reached 500 or 501.
  const auto reached = static_cast<std::int64_t>(reference.Progress.size());
  EXPECT_TRUE(reached == run->FaultStep() || reached == run->FaultStep() + 1)
      << "stepped run's fault at step " << run->FaultStep() << ", reference reached " << reached;
  EXPECT_EQ(run->Advance(100).Steps, 0);  // no step after a fault
}

TEST_P(SteppedRunNumbers, AStoppedRunHasTheRowsUpToItsStep) {
  const TNumbersCase& c = GetParam();
  if (c.Fault) return;
  const TToolOutput tool = SectionTool(c.Options);
  const TRunParameters params = ReadRunParameters(TOptionFields(c.Options));
  // 300000 gives 150000, and -5 gives -2, for which RunStepped makes no step and the max below
  // expects 0.
  const std::int64_t stopAt = (static_cast<std::int64_t>(params.TotalSteps) + 1) / 2;
  const TSteppedOutcome stepped = RunStepped(c.Options, 4321, stopAt);
  EXPECT_EQ(stepped.StepsDone, std::max<std::int64_t>(stopAt, 0));
  // Fatal, as substr below would throw if the stepped rows were longer than the tool's.
  ASSERT_EQ(tool.Rows.compare(0, stepped.Rows.size(), stepped.Rows), 0);
  // The tool's next row, if any, lies at or beyond the step reached.
  const std::string rest = tool.Rows.substr(stepped.Rows.size());
  if (!rest.empty()) {
    // stoll reads the step number that opens the row and stops at the first character that is no
    // digit. With stopAt steps done, counted from 0, the next one is stopAt itself.
    EXPECT_GE(std::stoll(rest), stopAt) << rest.substr(0, 60);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, SteppedRunNumbers, ::testing::ValuesIn(kNumbersCases),
                         [](const auto& info) {
                           // GoogleTest takes letters, digits and underscores in a name, so the
                           // rest is dropped: "position pi" becomes "positionpi". The names must
                           // still differ after that.
                           std::string name;
                           for (const char ch : std::string(info.param.Name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

TEST(MotionTrack, KeepsEveryHundredthStateAndEverySectionPoint) {
  const TOptions options = {{"--position", "3.14159265"}, {"--steps", "400000"}};
  const TRunParameters params = ReadRunParameters(TOptionFields(options));
  TMotionTrack track(params);
  TSteppedRun run(params);  // the same run, for its states and rows
  std::vector<TSectionStep> rows;
  // The starting state counts as a sample, so steps 0, 100 and so on to 400000 make 4001.
  std::vector<TPendulumState> states = {run.State()};
  while (!run.Finished()) {
    // Each piece ends on the next multiple of 100, or earlier at a section point or the run's end;
    // from step 250 it asks for 50.
    const auto advance = run.Advance(TMotionTrack::kSampleSteps - run.StepsDone() % 100);
    if (advance.OnSection) rows.push_back(run.LastSection());
    if (run.StepsDone() % TMotionTrack::kSampleSteps == 0) states.push_back(run.State());
  }
  // In pieces that do not fall on the samples.
  while (!track.Run().Finished()) track.Advance(977);
  EXPECT_EQ(track.Run().StepsDone(), 400001);
  ASSERT_EQ(track.Dots().size(), rows.size());
  EXPECT_GT(rows.size(), 100u);
  EXPECT_EQ(track.SectionSteps(), static_cast<std::int64_t>(rows.size()));
  // At the drive's extreme phase the cosine test passes at many steps of each crossing: the
  // crossings are the runs of consecutive section steps, one a drive period (9.42 s).
  std::int64_t crossings = 0;
  // Section steps 5, 6, 7 and 20 would count as two crossings.
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (i == 0 || rows[i].StepIndex != rows[i - 1].StepIndex + 1) ++crossings;
  EXPECT_EQ(track.Crossings(), crossings);
  // 40 s hold 4.24 drive periods of 9.42 s, so four or five crossings fit, depending on the phase
  // at the start.
  EXPECT_GE(crossings, 4);
  EXPECT_LE(crossings, 5);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Exact equality is meant here: the numbers may not depend on how the steps are cut into
    // pieces.
    EXPECT_EQ(track.Dots()[i].ThetaPlot, rows[i].ThetaPlot) << i;
    EXPECT_EQ(track.Dots()[i].Omega, rows[i].Omega) << i;
  }
  // One sample every 100 steps, the run's states there.
  const TSampleRing& samples = track.Samples();
  ASSERT_EQ(samples.Size(), 4001u);
  for (std::size_t i = 0; i < samples.Size(); ++i) {
    // The two lists are matched from their newest ends, which would still hold if the ring had
    // dropped old samples.
    const TPendulumState& state = states[states.size() - samples.Size() + i];
    EXPECT_EQ(samples[i].Theta, state.Theta) << i;
    EXPECT_EQ(samples[i].Omega, state.Omega) << i;
    EXPECT_EQ(samples[i].Energy, PendulumEnergy(state.Theta, state.Omega)) << i;
  }
  // 400000 steps of 0.0001 s.
  EXPECT_DOUBLE_EQ(samples.Newest().Time, 40.0);
  // 9.42478 s at 0.0001 s a step are 94247.8 steps, rounded to a whole number.
  EXPECT_EQ(track.StepsPerPeriod(), 94248);  // 2 pi / 0.6666666 s
}

TEST(MotionTrack, ADriveWithoutFrequencyHasNoPeriodToStep) {
  const TRunParameters params = ReadRunParameters(TOptionFields(TOptions{{"--frequency", "0"}}));
  EXPECT_EQ(TMotionTrack(params).StepsPerPeriod(), 0);
}

TEST(MotionClock, SpeedsDoubleAndHalveBetweenATenthAndAThousand) {
  struct TCase {
    int Faster, Slower;
    double Speed;
  };
  // The limits cut the doubling itself: nine steps up give 512, the tenth 1000 instead of 1024,
  // and one down from there 500, not 512. Likewise the fourth halving stops at 0.1 instead of
  // 0.0625.
  const TCase cases[] = {{0, 0, 1},     {1, 0, 2},     {3, 0, 8},   {9, 0, 512},
                         {10, 0, 1000}, {30, 0, 1000}, {0, 1, 0.5}, {0, 3, 0.125},
                         {0, 4, 0.1},   {0, 30, 0.1},  {10, 1, 500}};
  for (const auto& c : cases) {
    TMotionClock clock;
    for (int i = 0; i < c.Faster; ++i) clock.Faster();
    for (int i = 0; i < c.Slower; ++i) clock.Slower();
    EXPECT_DOUBLE_EQ(clock.Speed(), c.Speed) << c.Faster << " faster, " << c.Slower << " slower";
  }
}

TEST(MotionClock, StepsFollowWallTimeTimesSpeed) {
  TMotionClock clock;
  std::int64_t steps = 0;
  // Each frame owes 166.67 steps; dropping the fraction every time would give 9960 instead of
  // 10000.
  for (int frame = 0; frame < 60; ++frame) steps += clock.StepsDue(1.0 / 60);
  EXPECT_NEAR(steps, 10000, 1);  // one second of real time: fractions carry over
  clock.SetSpeed(1000);
  EXPECT_EQ(clock.StepsDue(0.016), 160000);
  clock.SetSpeed(0.1);
  steps = 0;
  for (int frame = 0; frame < 600; ++frame) steps += clock.StepsDue(1.0 / 60);
  EXPECT_NEAR(steps, 10000, 1);
  // A long stall is not caught up, and time never runs backwards.
  clock.SetSpeed(1);
  // 5 s at 10000 steps a second would be 50000; the clock gives the steps of 0.1 s.
  EXPECT_EQ(clock.StepsDue(5.0), 1000);
  EXPECT_EQ(clock.StepsDue(-1.0), 0);
}

TEST(MotionClock, TellsWhenTheStepsFallBehind) {
  struct TCase {
    double FrameSeconds;
    double MadeShare;  // of the steps due
    bool KeepsUp;
  };
  const TCase cases[] = {{1.0 / 60, 1.0, true},
                         {1.0 / 60, 0.97, true},
                         {1.0 / 60, 0.5, false},
                         {0.25, 1.0, false}};  // frames so slow that they owe fewer steps
  for (const auto& c : cases) {
    TMotionClock clock;
    clock.SetSpeed(1000);
    // Runs just past one second of frame time: 61 frames of 1/60 s, or 5 of 0.25 s.
    for (double t = 0; t < 1.01; t += c.FrameSeconds) {
      const std::int64_t due = clock.StepsDue(c.FrameSeconds);
      clock.CountFrame(c.FrameSeconds, due, static_cast<std::int64_t>(due * c.MadeShare));
    }
    EXPECT_EQ(clock.KeepsUp(), c.KeepsUp) << c.FrameSeconds << " " << c.MadeShare;
    // A frame of 0.25 s is owed 0.1 s of steps, so speed 1000 comes out as 400 even with all steps
    // made.
    EXPECT_NEAR(clock.SpeedReached(), c.FrameSeconds > 0.1 ? 400 : 1000 * c.MadeShare, 20);
  }
}

}  // namespace
}  // namespace swaylab
