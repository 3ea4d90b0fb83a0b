/*
 * Checks the measures taken of a pendulum run, from single figures up to whole runs.
 * CombineMeasures gets exponents and a period finding and must return the right verdict and sum
 * check; finished measures must then read correctly as a CSV row and as a foot text; at the end
 * MeasureRun and TRunMeasurer measure simulated runs. The table-driven suites pair a case struct
 * with one test body, and where a case has a Name it becomes part of the test's name. The decimal
 * separator is state shared between tests, so a test that changes it here holds a guard that puts
 * it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "MeasuredRun.h"
#include "RecordingObserver.h"
#include "app/Presets.h"
#include "runtime/NumberText.h"
#include "sim/RunMeasures.h"

namespace swaylab {
namespace {

using test::MeasureRun;

// Stands for a figure that could not be measured. NaN compares unequal to itself, so such results
// are checked with std::isnan or through their text, not with EXPECT_EQ.
const double kNaN = NAN;

// ---- The verdict.

struct TVerdictCase {
  // Becomes the suffix of the test's name, so it must be unique within its table and consist of
  // letters and digits.
  const char* Name;
  double Lambda1;
  // NaN when there is no error bar. A chaotic verdict needs Lambda1 above three of these: with
  // 0.01 the bound is 0.03, which 0.1 passes and 0.03 itself does not.
  double Lambda1Error;
  int Period;
  // With no lag tested, a period of 0 says nothing about the run, so the verdict stays open
  // however clear the exponent is.
  int TestedLags;
  TVerdict Verdict;
};

class Verdict : public ::testing::TestWithParam<TVerdictCase> {};

TEST_P(Verdict, FollowsTheExponentAndThePeriod) {
  const TVerdictCase& c = GetParam();
  // Lambda2 is set so that the two exponents add up to the -0.5 in the fourth place: 0.1 goes with
  // -0.6. A NaN exponent makes Lambda2 NaN as well.
  const TLyapunovExponents exponents{c.Lambda1, c.Lambda1Error, -0.5 - c.Lambda1, -0.5, 1000000};
  // The last two values are the same for each case, so a verdict can't change on their account.
  const TPeriodFinding period{c.Period, c.TestedLags, 0.0, 100};
  EXPECT_EQ(CombineMeasures(exponents, period).Verdict, c.Verdict);
}

// Chaos takes an error bar, an exponent above three errors, at least one tested lag and no period.
// A period is enough for Periodic, even without an error bar, unless the exponent is clearly
// positive: in PeriodicNearZero 0.001 stays below 3 * 0.003 = 0.009, so its sign means nothing. A
// negative exponent alone does not prove a period.
INSTANTIATE_TEST_SUITE_P(
    Cases, Verdict,
    ::testing::Values(
        TVerdictCase{"Chaotic", 0.1, 0.01, 0, 64, TVerdict::Chaotic},
        TVerdictCase{"ChaoticWithTheLagsThatCouldBeTested", 0.1, 0.01, 0, 20, TVerdict::Chaotic},
        TVerdictCase{"NotThreeErrorsAboveZero", 0.03, 0.01, 0, 64, TVerdict::Undetermined},
        TVerdictCase{"NoErrorBar", 0.1, kNaN, 0, 64, TVerdict::Undetermined},
        TVerdictCase{"NoLagTested", 0.1, 0.01, 0, 0, TVerdict::Undetermined},
        TVerdictCase{"Periodic", -0.04, 0.003, 2, 2, TVerdict::Periodic},
        TVerdictCase{"PeriodicNearZero", 0.001, 0.003, 1, 1, TVerdict::Periodic},
        TVerdictCase{"PeriodicWithoutErrorBar", -0.04, kNaN, 4, 4, TVerdict::Periodic},
        // A period and a clearly positive exponent contradict each other (a chaotic transient
        // that settled late, say).
        TVerdictCase{"TheTwoDisagree", 0.1, 0.01, 3, 3, TVerdict::Undetermined},
        TVerdictCase{"NegativeWithoutPeriod", -0.02, 0.003, 0, 64, TVerdict::Undetermined},
        TVerdictCase{"NothingMeasured", kNaN, kNaN, 0, 0, TVerdict::Undetermined}),
    [](const auto& info) { return std::string(info.param.Name); });

// The sum check is Lambda1 + Lambda2 minus the sum the rule predicts, here 0.1 - 0.6 + 0.5000125 =
// 0.0000125. With h = 0.0001 and q = 2, ln(1 - h/q) / h is -0.5000125, slightly off the -1/q of
// continuous time. The infinite case needs its own treatment, because subtracting -infinity from
// -infinity gives NaN and not 0.
TEST(CombineMeasures, SumCheckIsTheResidualOfTheSumRule) {
  const TPeriodFinding none{};
  EXPECT_DOUBLE_EQ(CombineMeasures({0.1, 0.01, -0.6, -0.5000125, 1000}, none).SumCheck,
                   0.1 - 0.6 + 0.5000125);
  // Both sides are -infinity when 1 - h/q = 0: the rule holds.
  EXPECT_EQ(CombineMeasures({0.1, 0.01, -INFINITY, -INFINITY, 1000}, none).SumCheck, 0.0);
  // Exponents that were not measured leave the check unknown; a 0 here would claim that the rule
  // holds.
  EXPECT_TRUE(std::isnan(CombineMeasures({kNaN, kNaN, kNaN, -0.5, 0}, none).SumCheck));
}

// ---- The texts.

TEST(MeasuresCsv, HeaderAndRow) {
  EXPECT_EQ(MeasuresCsvHeader(),
            "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods\n");
  // Rows are appended to the same string, so the comparison below also shows that each call keeps
  // the earlier rows and ends its own with a newline.
  std::string text;
  // The initializers follow the order of the header's columns. 0.1 comes out as
  // 0.10000000000000001 because 17 significant digits are enough to read back the same double.
  AppendMeasuresRow(text, {0.1, 0.003, -0.6, 1e-14, 0, -0.046, TVerdict::Chaotic, 1591.5});
  AppendMeasuresRow(text, {-0.25, kNaN, -0.25, 0, 1, 1, TVerdict::Periodic, 200});
  // An empty result still fills its row: nan for the real-valued measures, but 0 for the period
  // and the measured periods.
  AppendMeasuresRow(text, NoMeasures());
  EXPECT_EQ(text,
            "0.10000000000000001,0.0030000000000000001,-0.59999999999999998,1e-14,0,"
            "-0.045999999999999999,chaotic,1591.5\n"
            "-0.25,nan,-0.25,0,1,1,periodic,200\n"
            "nan,nan,nan,nan,0,nan,undetermined,0\n");
}

/// Sets the decimal separator for one test and restores it.
class DecimalSeparatorGuard {
 public:
  // The old separator is read in the initializer list, before the body replaces it.
  explicit DecimalSeparatorGuard(char separator) : saved_(DecimalSeparator()) {
    SetDecimalSeparator(separator);
  }
  // Runs on any exit from the test's scope, so a failed assertion doesn't leave the comma behind
  // for later tests.
  ~DecimalSeparatorGuard() { SetDecimalSeparator(saved_); }

 private:
  char saved_;
};

TEST(MeasuresCsv, RowKeepsThePointWhateverTheSeparator) {
  // The guard needs a name: an unnamed temporary would restore the separator at the end of this
  // statement, before the row is written.
  const DecimalSeparatorGuard comma(',');
  std::string text;
  // These values are exact in binary and print in a few digits, which leaves the separator as the
  // one thing under test. A decimal comma would split a number into two columns.
  AppendMeasuresRow(text, {0.5, 0.25, -1.5, 0, 2, 0.5, TVerdict::Periodic, 12.5});
  EXPECT_EQ(text, "0.5,0.25,-1.5,0,2,0.5,periodic,12.5\n");
}

struct TFootCase {
  const char* Name;
  // The tables leave out the last member, the measured periods, since the foot text is expected to
  // read the same without it.
  TRunMeasures Measures;
  const char* Text;
};

class FootText : public ::testing::TestWithParam<TFootCase> {};

TEST_P(FootText, Reads) { EXPECT_EQ(MeasuresFootText(GetParam().Measures), GetParam().Text); }

// The exponent is shown to three decimals. An error of 0.00021 would round to 0.000 there, so both
// numbers get a fourth. The error is left out beside a period and when it is NaN. Rotation appears
// in the one periodic case where it isn't zero, and the chaotic case's 0.0001 is not shown.
// Negative numbers carry the typographic minus sign, not the ASCII hyphen.
INSTANTIATE_TEST_SUITE_P(
    Cases, FootText,
    ::testing::Values(TFootCase{"Chaotic",
                                {0.0991, 0.0031, -0.6, 0, 0, 0.0001, TVerdict::Chaotic},
                                "λ₁ = 0.099 ± 0.003 /s · chaotic"},
                      TFootCase{"Periodic",
                                {-0.0401, 0.003, -0.46, 0, 2, 0, TVerdict::Periodic},
                                "λ₁ = −0.040 /s · period 2"},
                      TFootCase{"Rotating",
                                {-0.2497, 0.002, -0.25, 0, 1, -1.0000000001, TVerdict::Periodic},
                                "λ₁ = −0.250 /s · period 1 · rotation −1.000"},
                      TFootCase{"SmallErrorGetsADigit",
                                {0.0012, 0.00021, -0.5, 0, 0, 0, TVerdict::Chaotic},
                                "λ₁ = 0.0012 ± 0.0002 /s · chaotic"},
                      TFootCase{"Undetermined",
                                {0.004, 0.01, -0.5, 0, 0, 0, TVerdict::Undetermined},
                                "λ₁ = 0.004 ± 0.010 /s · undetermined"},
                      TFootCase{"UndeterminedWithoutErrorBar",
                                {0.2, kNaN, -0.7, 0, 0, 0, TVerdict::Undetermined},
                                "λ₁ = 0.200 /s · undetermined"},
                      TFootCase{"NothingMeasured",
                                {kNaN, kNaN, kNaN, kNaN, 0, kNaN, TVerdict::Undetermined},
                                "λ₁ not measured: no steps after the skipped ones · undetermined"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Unlike the CSV row, the foot text follows the separator that is set.
TEST(MeasuresFootText, UsesTheDecimalSeparator) {
  const DecimalSeparatorGuard comma(',');
  EXPECT_EQ(MeasuresFootText({0.0991, 0.0031, -0.6, 0, 0, 0, TVerdict::Chaotic}),
            "λ₁ = 0,099 ± 0,003 /s · chaotic");
}

// ---- The measures of whole runs.

TEST(RunMeasurer, ARunThatEndsWithinItsSkippedStepsMeasuresNothing) {
  // The values stand in the order of the parameter fields: 10000 steps in total, 20000 of them to
  // skip, so the run is over before measuring could begin.
  const TRunParameters params{1, 1, 0.6666666, 0, 2.0, 1.15, 10000, 20000, 1, 1};
  const TRunMeasures measures = MeasureRun(params);
  EXPECT_TRUE(std::isnan(measures.Lambda1));
  EXPECT_EQ(measures.Period, 0);
  EXPECT_TRUE(std::isnan(measures.Rotation));
  EXPECT_EQ(measures.Verdict, TVerdict::Undetermined);
}

TEST(RunMeasurer, DefaultRunIsChaotic) {
  // The first 400 seconds of the default run.
  const TRunParameters params{1, 1, 0.6666666, 0, 2.0, 1.15, 20000000, 2000, 1, 1};
  // The second argument ends the run early: 4,000,000 steps of 0.0001 s are 400 s, a fifth of the
  // 20,000,000 the parameters ask for.
  const TRunMeasures m = MeasureRun(params, 4000000);
  EXPECT_EQ(m.Verdict, TVerdict::Chaotic);
  EXPECT_GT(m.Lambda1, 3 * m.Lambda1Error);
  EXPECT_LT(m.Lambda1Error, 0.05);
  EXPECT_EQ(m.Period, 0);
  // The tolerance is relative to 0.5, which is 1/q for the quality factor 2 and about the size of
  // the predicted sum.
  EXPECT_NEAR(m.SumCheck, 0.0, 1e-9 * 0.5);
}

/// A preset resumed where its run stops skipping (after 15,000,000 steps), from the state and
/// section clock that its run has there (recorded from a run of the preset).
struct TPresetCase {
  std::size_t Preset;  // in kPresets
  // Must equal the amplitude of the preset at that index, so that a reordered or edited preset
  // fails at once and isn't measured from another preset's state.
  const char* Amplitude;
  TPendulumState Resume;
  double SectionTime;
  int Period;  // 0 for chaos
  // A rotating run turns over backwards once per drive period, which the measures report as a
  // rotation of -1.
  bool Rotating;
};

class PresetMeasures : public ::testing::TestWithParam<TPresetCase> {};

TEST_P(PresetMeasures, MatchItsName) {
  const TPresetCase& c = GetParam();
  const TPreset& preset = kPresets[c.Preset];
  ASSERT_EQ(preset.Amplitude, c.Amplitude) << preset.Name;
  TRunParameters params{1, 1, 0.6666666, 0, 2, std::stod(c.Amplitude), 30000000, 15000000, 1, 1};
  // 130 seconds of the measured part, 13 crossings; the first 5 seconds align the tangent
  // vectors.
  constexpr std::int64_t kResumeStep = 15000000, kAlign = 50000, kMeasured = 1300000;
  // The skip limit counts from step 0, so the 50,000 aligning steps are added to the resume step:
  // measuring starts at 15,050,000 and ends at 16,300,000.
  params.SkippedSteps = kResumeStep + kAlign;
  const TRunMeasures m =
      MeasureRun(params, {c.Resume, c.SectionTime, kResumeStep}, kResumeStep + kMeasured);
  EXPECT_EQ(m.Period, c.Period) << preset.Name;
  EXPECT_NEAR(m.SumCheck, 0.0, 1e-9 * 0.5) << preset.Name;
  if (c.Period > 0) {
    EXPECT_EQ(m.Verdict, TVerdict::Periodic) << preset.Name;
    EXPECT_LT(m.Lambda1, -0.01) << preset.Name;
    EXPECT_NEAR(m.Rotation, c.Rotating ? -1.0 : 0.0, 1e-6) << preset.Name;
  } else {
    // 130 seconds give chaos an exponent but not yet the three standard errors of the
    // verdict (see DefaultRunIsChaotic).
    EXPECT_GT(m.Lambda1, 0.05) << preset.Name;
    EXPECT_NE(m.Verdict, TVerdict::Periodic) << preset.Name;
  }
}

// Hexadecimal floats keep each bit of the recorded state, which matters most for the chaotic
// presets, where a rounded start soon leads to another path. The third value of the state is the
// drive phase, 15,000,000 * 0.0001 * 0.6666666 = 999.9999, and the section clock is near 1500 s;
// both are the same in each row because the drive is. Test names use the index, since an amplitude
// such as 1.07 has a point in it.
INSTANTIATE_TEST_SUITE_P(
    Presets, PresetMeasures,
    ::testing::Values(
        TPresetCase{0,
                    "0.9",
                    {0x1.dfa0e488a2e2fp+0, 0x1.0a63b114b4be8p+0, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    1,
                    false},
        TPresetCase{1,
                    "1.07",
                    {0x1.177c00519e739p+1, 0x1.0af09c0a75c0cp+0, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    2,
                    false},
        TPresetCase{2,
                    "1.15",
                    {0x1.377f11144f26fp+5, -0x1.5344ed4105398p-3, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    0,
                    false},
        TPresetCase{3,
                    "1.35",
                    {-0x1.f2caba98d76d4p+9, 0x1.b4663baabd041p-1, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    1,
                    true},
        TPresetCase{4,
                    "1.45",
                    {-0x1.ec8e50655f496p+9, 0x1.92f274240957bp-1, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    2,
                    true},
        TPresetCase{5,
                    "1.47",
                    {-0x1.ef6253d4661b1p+9, 0x1.1a49ef7f28098p+0, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    4,
                    true},
        TPresetCase{6,
                    "1.5",
                    {0x1.3e11fd80859f7p+5, 0x1.28614d2f30a53p+0, 0x1.f3fffcbab310dp+9},
                    0x1.76fffffeb89f3p+10,
                    0,
                    false}),
    [](const auto& info) { return "Amplitude" + std::to_string(info.index); });

/// The run's own loop feeds the measures as the plain loop does, with either stepper, and keeps
/// its rows, bit for bit, whether it measures or not.
TEST(RunMeasurer, TheRunLoopMeasuresAsThePlainLoopAndKeepsItsRows) {
  TRunParameters params = ReadRunParameters(DefaultFieldTexts());
  params.TotalSteps = 400000;
  params.SkippedSteps = 100000;
  const TRunMeasures plain = test::MeasureRun(params);
  for (const TStepperChoice stepper : {TStepperChoice::OneThread, TStepperChoice::DriveThread}) {
    // A fresh measurer for each stepper, because it gathers its figures over the whole run.
    TRunMeasurer measurer(params);
    test::TRecordingObserver measured, unmeasured;
    // Two separate start points, one for each run, so that the second doesn't begin where the
    // first ended.
    TRunPoint point = StartPoint(params), again = StartPoint(params);
    RunStepsWith(stepper, TSectionKind::Cosine, params, measured, {}, point, params.TotalSteps,
                 &measurer);
    RunStepsWith(stepper, TSectionKind::Cosine, params, unmeasured, {}, again, params.TotalSteps);
    const TRunMeasures result = measurer.Result();
    // Exact equality is meant: both loops must feed the same values in the same order, or the last
    // bits would differ.
    EXPECT_EQ(result.Lambda1, plain.Lambda1);
    EXPECT_EQ(result.Lambda2, plain.Lambda2);
    EXPECT_EQ(result.Period, plain.Period);
    // Stops the test on unequal sizes, because memcmp below reads as many bytes from both arrays.
    ASSERT_EQ(measured.SectionSteps.size(), unmeasured.SectionSteps.size());
    EXPECT_EQ(std::memcmp(measured.SectionSteps.data(), unmeasured.SectionSteps.data(),
                          measured.SectionSteps.size() * sizeof(TSectionStep)),
              0);
    EXPECT_EQ(measured.ProgressValues, unmeasured.ProgressValues);
  }
}

}  // namespace
}  // namespace swaylab
