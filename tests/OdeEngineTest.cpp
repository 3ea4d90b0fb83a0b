#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "OdeReference.h"
#include "RecordingObserver.h"
#include "ode/DriveGrid.h"
#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "ode/VectorPath.h"

namespace swaylab {
namespace {

constexpr double kDrive = 0.6666666;

TRunParameters Pendulum(double amplitude, double quality, std::int32_t steps = 20000000,
                        std::int32_t skipped = 2000, double position = 0) {
  return {1, 1, kDrive, position, quality, amplitude, steps, skipped, 1, 1};
}

/// What a run gave: its rows, its end and its measures.
struct TOdeOutcome {
  std::vector<TSectionStep> Rows;
  TOdeRunEnd End;
};

std::vector<TOdeOutcome> RunAll(const std::vector<TRunParameters>& params, bool measure,
                                int stepsPerPeriod = kDefaultStepsPerPeriod, bool handOn = false) {
  std::vector<test::TRecordingObserver> observers(params.size());
  std::vector<TOdeRun> runs;
  for (std::size_t i = 0; i < params.size(); ++i)
    runs.push_back({params[i], &observers[i], measure, handOn});
  std::vector<TOdeRunEnd> ends = RunOdeGroup(runs, stepsPerPeriod);
  std::vector<TOdeOutcome> outcomes;
  for (std::size_t i = 0; i < params.size(); ++i)
    outcomes.push_back({observers[i].SectionSteps, std::move(ends[i])});
  return outcomes;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameOutcome(const TOdeOutcome& a, const TOdeOutcome& b, const std::string& what) {
  ASSERT_EQ(a.Rows.size(), b.Rows.size()) << what;
  for (std::size_t i = 0; i < a.Rows.size(); ++i) {
    const TSectionStep &x = a.Rows[i], &y = b.Rows[i];
    ASSERT_TRUE(x.StepIndex == y.StepIndex && SameBits(x.SectionTime, y.SectionTime) &&
                SameBits(x.Theta, y.Theta) && SameBits(x.Omega, y.Omega) &&
                SameBits(x.ThetaPlot, y.ThetaPlot) && x.PixelX == y.PixelX && x.PixelY == y.PixelY)
        << what << ", row " << i;
  }
  EXPECT_EQ(a.End.Ending, b.End.Ending) << what;
  EXPECT_EQ(a.End.Fault, b.End.Fault) << what;
  EXPECT_EQ(a.End.FaultStep, b.End.FaultStep) << what;
  ASSERT_EQ(a.End.Measures.has_value(), b.End.Measures.has_value()) << what;
  if (a.End.Measures) {
    const TRunMeasures &m = *a.End.Measures, &n = *b.End.Measures;
    EXPECT_TRUE(SameBits(m.Lambda1, n.Lambda1) && SameBits(m.Lambda1Error, n.Lambda1Error) &&
                SameBits(m.Lambda2, n.Lambda2) && SameBits(m.SumCheck, n.SumCheck) &&
                m.Period == n.Period && SameBits(m.Rotation, n.Rotation))
        << what;
  }
}

class ForcedPath {
 public:
  explicit ForcedPath(TVectorPath path) { ForceVectorPath(path); }
  ~ForcedPath() { ForceVectorPath(std::nullopt); }
};

// ---- Same bits on every path, in any company.

TEST(OdeEngine, EveryPathAndEveryGroupGiveTheSameBits) {
  std::vector<TRunParameters> runs = {
      Pendulum(1.15, 2, 3000000),              // chaotic
      Pendulum(1.5, 2, 3000000, 0, 1.3),       // chaotic, another section phase
      Pendulum(0.9, 2, 2000000, 50000, 3.14),  // periodic
      Pendulum(1.35, 2, 2000000),              // periodic
      Pendulum(1.07, 2, 1234567, 777),         // ends inside a period
      Pendulum(1.2, -0.5, 3000000),            // runs away: a fault
  };
  TRunParameters backwards = Pendulum(1.15, 2, 2000000, 0, 2);
  backwards.DriveFrequency = -kDrive;  // the grid of a negative frequency
  runs.push_back(backwards);
  TRunParameters huge = Pendulum(1.15, 2, 100000);
  huge.ThetaStart = 1e15;  // the sine's reduction of huge angles
  runs.push_back(huge);

  std::vector<TOdeOutcome> reference;
  {
    ForcedPath scalar(TVectorPath::Scalar);
    reference = RunAll(runs, true);
  }
  ASSERT_EQ(reference[5].End.Ending, TRunEnding::Faulted);
  for (TVectorPath path : {TVectorPath::Scalar, TVectorPath::Avx2, TVectorPath::Avx512}) {
    if (!ProcessorRuns(path)) continue;
    ForcedPath forced(path);
    const std::string name(VectorPathName(path));
    // All together, and each alone in its lanes.
    const std::vector<TOdeOutcome> together = RunAll(runs, true);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      ExpectSameOutcome(together[i], reference[i], name + " together, run " + std::to_string(i));
      ExpectSameOutcome(RunAll({runs[i]}, true)[0], reference[i],
                        name + " alone, run " + std::to_string(i));
    }
  }
}

TEST(OdeEngine, MeasuringLeavesTheRowsAsTheyAre) {
  const std::vector<TRunParameters> runs = {Pendulum(1.15, 2, 2000000), Pendulum(0.9, 2, 2000000)};
  const std::vector<TOdeOutcome> measured = RunAll(runs, true), plain = RunAll(runs, false);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    TOdeOutcome stripped = measured[i];
    stripped.End.Measures.reset();
    ExpectSameOutcome(stripped, plain[i], "run " + std::to_string(i));
  }
}

// ---- The state handed on (continuation): at the drive's phase 0, the run unchanged.

TEST(OdeEngine, HandingOnLeavesTheRunAsItIs) {
  const std::vector<TRunParameters> runs = {
      Pendulum(1.15, 2, 2000000),              // chaotic
      Pendulum(0.9, 2, 2000000, 50000, 3.14),  // periodic, another section phase
      Pendulum(1.07, 2, 1234567, 777, 1.3),    // ends inside a period
      Pendulum(1.2, -0.5, 3000000),            // runs away: a fault
  };
  const std::vector<TOdeOutcome> handing = RunAll(runs, true, kDefaultStepsPerPeriod, true),
                                 plain = RunAll(runs, true);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ExpectSameOutcome(handing[i], plain[i], "run " + std::to_string(i));
    EXPECT_FALSE(plain[i].End.HandedOn) << "run " << i;
    EXPECT_EQ(handing[i].End.HandedOn.has_value(), handing[i].End.Ending == TRunEnding::Completed)
        << "run " << i;
  }
  EXPECT_EQ(handing[3].End.Ending, TRunEnding::Faulted);
}

TEST(OdeEngine, HandsOnTheStateAtTheDrivesPhaseZero) {
  // 1,234,567 steps: 13 whole periods and part of the 14th. With the section at phase 0 the
  // last row is the state handed on; at other positions the grid reaches phase 0 with a
  // shorter step, to the same state within the integrator's error.
  const std::int32_t steps = 1234567;
  const TOdeOutcome atZero = RunAll({Pendulum(0.9, 2, steps, 0, 0)}, false, 600, true)[0];
  ASSERT_TRUE(atZero.End.HandedOn);
  const TSectionStep& last = atZero.Rows.back();
  EXPECT_EQ(last.StepIndex, 13 * 600);
  EXPECT_TRUE(SameBits(atZero.End.HandedOn->Omega, last.Omega));
  EXPECT_NEAR(std::remainder(last.Theta - atZero.End.HandedOn->Theta, 2 * std::acos(-1.0)), 0,
              1e-12);
  EXPECT_LE(std::fabs(atZero.End.HandedOn->Theta), std::acos(-1.0));  // reduced to one turn
  for (double position : {1.3, 3.14, 6.0}) {
    const TOdeOutcome other = RunAll({Pendulum(0.9, 2, steps, 0, position)}, false, 600, true)[0];
    ASSERT_TRUE(other.End.HandedOn) << position;
    EXPECT_NEAR(other.End.HandedOn->Theta, atZero.End.HandedOn->Theta, 1e-8) << position;
    EXPECT_NEAR(other.End.HandedOn->Omega, atZero.End.HandedOn->Omega, 1e-8) << position;
  }
  // Less than one period: the start itself, as given.
  const TOdeOutcome brief = RunAll({Pendulum(0.9, 2, 50000, 0, 1.3)}, false, 600, true)[0];
  ASSERT_TRUE(brief.End.HandedOn);
  EXPECT_EQ(brief.End.HandedOn->Theta, 1.0);
  EXPECT_EQ(brief.End.HandedOn->Omega, 1.0);
}

// ---- The grid: one row per drive period, exactly at the section's phase.

TEST(OdeEngine, RowsLieOnePeriodApartAtTheSectionsExactTime) {
  struct TCase {
    double Frequency, Position;
  };
  for (const TCase c :
       {TCase{kDrive, 0}, TCase{kDrive, 1.7}, TCase{-kDrive, 1.7}, TCase{2.5, 6.28}}) {
    TRunParameters p = Pendulum(1.15, 2, 1000000, 300000, c.Position);
    p.DriveFrequency = c.Frequency;
    const std::vector<TOdeOutcome> out = RunAll({p}, false, 100);
    const auto& rows = out[0].Rows;
    const long double w = std::fabs(static_cast<long double>(c.Frequency));
    const long double twoPi = 2 * std::acos(-1.0L);
    long double phase = std::fmod(c.Frequency > 0 ? c.Position : -c.Position, twoPi);
    if (phase <= 0) phase += twoPi;
    // The rows cover [30 s, 100 s]: every section time in it, and no other.
    const long double firstTime = 30, lastTime = 100;
    const long double n0 = std::ceil((firstTime * w - phase) / twoPi);
    const long double n1 = std::floor((lastTime * w - phase) / twoPi);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(n1 - n0 + 1))
        << c.Frequency << " " << c.Position;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const long double exact = (phase + twoPi * (n0 + i)) / w;
      EXPECT_NEAR(rows[i].SectionTime, static_cast<double>(exact), 1e-12 * exact);
      if (i > 0) {
        EXPECT_EQ(rows[i].StepIndex - rows[i - 1].StepIndex, 100);
      }
    }
    EXPECT_EQ(out[0].End.Ending, TRunEnding::Completed);
  }
}

TEST(OdeEngine, StartsAsGivenWithoutTheMapsNudge) {
  // At rest with no drive force and no angle, the pendulum stays at rest exactly.
  TRunParameters p = Pendulum(0, 2, 100000, 0);
  p.ThetaStart = p.OmegaStart = 0;
  const std::vector<TOdeOutcome> out = RunAll({p}, false);
  ASSERT_FALSE(out[0].Rows.empty());
  for (const TSectionStep& row : out[0].Rows) {
    EXPECT_EQ(row.Theta, 0.0);
    EXPECT_EQ(row.Omega, 0.0);
  }
}

// ---- Accuracy against the plain reference, in periodic regimes.

long double WorstError(double amplitude, int stepsPerPeriod, int periods) {
  const TRunParameters p = Pendulum(amplitude, 2, 0, 0, 0.5);
  TRunParameters run = p;
  const long double w = kDrive, twoPi = 2 * std::acos(-1.0L);
  run.TotalSteps =
      static_cast<std::int32_t>(std::ceil((0.5L + twoPi * (periods - 1)) / w / StepSize)) + 1;
  const std::vector<TOdeOutcome> out = RunAll({run}, false, stepsPerPeriod);
  const auto reference = test::ReferenceSection(1, 1, w, 0.5L, 2, amplitude, periods, 4000);
  EXPECT_EQ(out[0].Rows.size(), reference.size());
  long double worst = 0;
  for (std::size_t i = 0; i < std::min(out[0].Rows.size(), reference.size()); ++i) {
    worst = std::max(worst, std::fabs(out[0].Rows[i].Theta - reference[i].Theta));
    worst = std::max(worst, std::fabs(out[0].Rows[i].Omega - reference[i].Omega));
  }
  return worst;
}

TEST(OdeEngine, SectionPointsLieWithinOneInTenToTheEightOfTheReference) {
  for (double amplitude : {0.9, 1.35}) {
    const long double worst = WorstError(amplitude, kDefaultStepsPerPeriod, 60);
    EXPECT_LT(worst, 1e-8L) << "amplitude " << amplitude;
  }
}

TEST(OdeEngine, ErrorFallsAtTheFourthOrder) {
  // Doubling the steps divides the error by about 2^4 = 16.
  const long double coarse = WorstError(0.9, 50, 30), fine = WorstError(0.9, 100, 30);
  const double ratio = static_cast<double>(coarse / fine);
  EXPECT_GT(ratio, 11.0) << static_cast<double>(coarse) << " " << static_cast<double>(fine);
  EXPECT_LT(ratio, 22.0) << static_cast<double>(coarse) << " " << static_cast<double>(fine);
}

}  // namespace
}  // namespace swaylab

namespace swaylab {
namespace {

// ---- Physics: this pendulum's published transitions along q at A = 1.5, ωD = 2/3.

TEST(OdeEngine, SweepOfQualityReproducesThePublishedTransitions) {
  // Each q over 1200 drive periods, the first 1000 left to settle, at two sections half a
  // period apart: a symmetric orbit's points there are mirror images, (θ, ω) and (−θ, −ω).
  const double period = 2 * std::acos(-1.0) / kDrive;
  const auto steps = static_cast<std::int32_t>(1200 * period / StepSize);
  const auto skipped = static_cast<std::int32_t>(1000 * period / StepSize);
  std::vector<double> qualities;
  for (int i = 0; i <= 160; ++i) qualities.push_back(1.23 + 0.001 * i);
  std::vector<TRunParameters> atZero, atHalf;
  for (double q : qualities) {
    atZero.push_back(Pendulum(1.5, q, steps, skipped, 0));
    atHalf.push_back(Pendulum(1.5, q, steps, skipped, std::acos(-1.0)));
  }
  const std::vector<TOdeOutcome> zero = RunAll(atZero, true), half = RunAll(atHalf, false);
  double symmetryBroken = 0, firstOf[9] = {};
  for (std::size_t i = 0; i < qualities.size(); ++i) {
    const TSectionStep &a = zero[i].Rows.back(), &b = half[i].Rows.back();
    const bool mirrored =
        std::fabs(a.ThetaPlot + b.ThetaPlot) < 1e-4 && std::fabs(a.Omega + b.Omega) < 1e-4;
    if (!mirrored && symmetryBroken == 0) symmetryBroken = qualities[i];
    const int p = zero[i].End.Measures->Period;
    if (p == 2 || p == 4 || p == 8)
      if (firstOf[p] == 0) firstOf[p] = qualities[i];
  }
  EXPECT_NEAR(symmetryBroken, 1.245, 0.003);
  EXPECT_NEAR(firstOf[2], 1.348, 0.003);
  EXPECT_NEAR(firstOf[4], 1.370, 0.003);
  EXPECT_NEAR(firstOf[8], 1.375, 0.003);
  // Then chaos: no period up to 64 and λ1 clearly positive.
  for (std::size_t i = 0; i < qualities.size(); ++i) {
    if (qualities[i] < 1.3795 || qualities[i] > 1.3865) continue;
    const TRunMeasures& m = *zero[i].End.Measures;
    EXPECT_EQ(m.Period, 0) << "q " << qualities[i];
    EXPECT_GT(m.Lambda1, 0.0) << "q " << qualities[i];
  }
}

// ---- The measures: λ1's sign, the period and rotation of the presets, and the sum rule.

TEST(OdeEngine, MeasuresTellTheChaoticFromThePeriodicPresets) {
  struct TPresetCase {
    double Amplitude;
    int Period;
    double Rotation;
    TVerdict Verdict;
  };
  const TPresetCase cases[] = {
      {0.9, 1, 0, TVerdict::Periodic},   {1.07, 2, 0, TVerdict::Periodic},
      {1.15, 0, NAN, TVerdict::Chaotic}, {1.35, 1, -1, TVerdict::Periodic},
      {1.45, 2, -1, TVerdict::Periodic}, {1.47, 4, -1, TVerdict::Periodic},
      {1.5, 0, NAN, TVerdict::Chaotic},
  };
  std::vector<TRunParameters> runs;
  for (const TPresetCase& c : cases) runs.push_back(Pendulum(c.Amplitude, 2, 30000000, 15000000));
  const std::vector<TOdeOutcome> out = RunAll(runs, true);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TPresetCase& c = cases[i];
    const TRunMeasures& m = *out[i].End.Measures;
    SCOPED_TRACE(::testing::Message() << "amplitude " << c.Amplitude);
    EXPECT_EQ(m.Verdict, c.Verdict);
    EXPECT_EQ(m.Period, c.Period);
    if (c.Verdict == TVerdict::Chaotic) {
      EXPECT_GT(m.Lambda1, 0.05);
      EXPECT_GT(m.Lambda1, 3 * m.Lambda1Error);
    } else {
      EXPECT_LT(m.Lambda1, -0.02);
      EXPECT_NEAR(m.Rotation, c.Rotation, 1e-9);
    }
    // λ1 + λ2 = −1/q for the equation; what is left is the integration's error.
    EXPECT_LT(std::fabs(m.SumCheck), 1e-6);
  }
}

// ---- Faults: at their step, with the rows before them, on every path.

TEST(OdeEngine, FaultsComeAtTheirStepWithTheRowsBeforeThem) {
  struct TFaultCase {
    const char* Name;
    TRunParameters Params;
    const char* Fault;
  };
  TRunParameters undriven = Pendulum(1.15, 2);
  undriven.DriveFrequency = 0;
  TRunParameters nanStart = Pendulum(1.15, 2);
  nanStart.OmegaStart = NAN;
  const TFaultCase cases[] = {
      // Negative damping: the swing grows until a row's pixel cannot be formed, as for the map,
      // or, with no row to draw, until ω overflows.
      {"RunsAway", Pendulum(1.15, -0.5, 20000000, 0), "Invalid floating point operation"},
      {"RunsAwayUnseen", Pendulum(1.15, -0.5, 20000000, 19000000), "Floating point overflow"},
      {"NoDamping", Pendulum(1.15, 0), "Floating point division by zero"},
      {"NaNStart", nanStart, "Invalid floating point operation"},
      {"NoDrive", undriven, "the ODE engine needs a drive frequency other than 0"},
  };
  for (const TFaultCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<TOdeOutcome> byPath;
    for (TVectorPath path : {TVectorPath::Scalar, TVectorPath::Avx2, TVectorPath::Avx512}) {
      if (!ProcessorRuns(path)) continue;
      ForcedPath forced(path);
      byPath.push_back(RunAll({c.Params}, true)[0]);
      ExpectSameOutcome(byPath.back(), byPath.front(), std::string(VectorPathName(path)));
    }
    const TOdeOutcome& out = byPath.front();
    EXPECT_EQ(out.End.Ending, TRunEnding::Faulted);
    EXPECT_NE(out.End.Fault.find(c.Fault), std::string::npos) << out.End.Fault;
    ASSERT_TRUE(out.End.Measures.has_value());
    for (const TSectionStep& row : out.Rows) EXPECT_LT(row.StepIndex, out.End.FaultStep);
  }
  // The runaway's fault step is the first whose state is not finite: the rows end just before.
  const TRunParameters runaway = Pendulum(1.15, -0.5, 20000000, 0);
  const TOdeOutcome out = RunAll({runaway}, false)[0];
  ASSERT_FALSE(out.Rows.empty());
  EXPECT_TRUE(std::isfinite(out.Rows.back().Omega));
  EXPECT_GT(out.End.FaultStep, out.Rows.back().StepIndex);
  EXPECT_LE(out.End.FaultStep, out.Rows.back().StepIndex + kDefaultStepsPerPeriod);
}

TEST(OdeEngine, AStopEndsTheRunsWithTheirRows) {
  std::stop_source stop;
  struct TStopper : test::TRecordingObserver {
    std::stop_source* Source = nullptr;
    void OnSectionStep(const TSectionStep& step) override {
      TRecordingObserver::OnSectionStep(step);
      if (SectionSteps.size() == 5) Source->request_stop();
    }
  } observer;
  observer.Source = &stop;
  const TOdeRunEnd end = RunOde(Pendulum(1.15, 2, 2000000000, 0), kDefaultStepsPerPeriod, observer,
                                stop.get_token(), true);
  EXPECT_EQ(end.Ending, TRunEnding::Stopped);
  EXPECT_EQ(observer.SectionSteps.size(), 5u);
  EXPECT_TRUE(end.Measures.has_value());
}

TEST(OdeEngine, RefusesStepsPerPeriodOutOfRange) {
  for (const char* text : {"15", "1000001", "abc", "", "600x", "-600"})
    EXPECT_THROW(StepsPerPeriodOf(text), EEngineError) << text;
  EXPECT_EQ(StepsPerPeriodOf("16"), 16);
  EXPECT_EQ(StepsPerPeriodOf("1000000"), 1000000);
  EXPECT_THROW(RunOdeGroup({}, 8), EEngineError);
  EXPECT_EQ(EngineNamed("ode"), TEngine::Ode);
  EXPECT_EQ(EngineNamed("Map"), std::nullopt);
}

}  // namespace
}  // namespace swaylab
