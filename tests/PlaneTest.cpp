#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "sweep/Plane.h"
#include "sweep/SweepValues.h"

namespace swaylab {
namespace {

using F = TParameterField;

TPlaneSettings PlaneOf(F across, const char* from, const char* to, int count, F up,
                       const char* from2, const char* to2, int count2, const char* steps) {
  TPlaneSettings settings;
  settings.Across.Varied = across;
  settings.Across.From = from;
  settings.Across.To = to;
  settings.Across.Count = count;
  settings.Across.Texts = DefaultFieldTexts();
  settings.Across.Texts[static_cast<std::size_t>(F::TotalSteps)] = steps;
  settings.Across.Texts[static_cast<std::size_t>(F::SkippedSteps)] = std::string(1, '0');
  settings.Varied2 = up;
  settings.From2 = from2;
  settings.To2 = to2;
  settings.Count2 = count2;
  return settings;
}

TPlaneResults Compute(const TCheckedPlane& plane, int threads, const TEngineSettings& engine) {
  TPlaneResults results(plane);
  auto computation = StartPlaneEngine(plane, threads, engine);
  for (std::size_t k = 0; k < plane.Points(); ++k) results.Add(std::move(*computation->Next()));
  return results;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct TPlaneCase {
  const char* Name;
  TEngine Engine;
  F Across, Up;
  const char *From, *To, *From2, *To2, *Steps;
};

void PrintTo(const TPlaneCase& c, std::ostream* out) { *out << c.Name; }

class Plane : public ::testing::TestWithParam<TPlaneCase> {};

// Every point's measures are those of its run alone, in the plane's order (the first axis
// fastest), whichever order the engine took them in, on any number of threads.
TEST_P(Plane, PointsAreTheirRunsAloneInThePlanesOrder) {
  const TPlaneCase& c = GetParam();
  const TCheckedPlane plane(PlaneOf(c.Across, c.From, c.To, 3, c.Up, c.From2, c.To2, 4, c.Steps));
  const TEngineSettings engine{c.Engine, kDefaultStepsPerPeriod};
  const TPlaneResults one = Compute(plane, 1, engine);
  ASSERT_TRUE(one.Complete());
  EXPECT_EQ(Compute(plane, 3, engine).MeasuresCsv(), one.MeasuresCsv());
  for (std::size_t p = 0; p < plane.Points(); ++p) {
    const TValueResult alone =
        RunValue(plane.Texts(p), {.Measure = true, .Engine = engine, .KeepRows = false});
    const TRunMeasures &a = *alone.Measures, &b = one.Point(p)->Measures;
    EXPECT_TRUE(SameBits(a.Lambda1, b.Lambda1) && SameBits(a.Lambda2, b.Lambda2) &&
                a.Period == b.Period && SameBits(a.Rotation, b.Rotation))
        << "point " << p;
    EXPECT_EQ(alone.Fault, one.Point(p)->Fault);
    EXPECT_EQ(alone.Rows.Size(), 0u);  // a plane keeps no row
  }
  // The CSV's rows: the first axis varies fastest.
  std::istringstream csv(one.MeasuresCsv());
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line,
            "value,value2,lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,"
            "measured_periods");
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(std::getline(csv, line));
      EXPECT_EQ(line.substr(0, line.find(',', line.find(',') + 1)),
                plane.Text(i) + "," + plane.Text2(j));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Plane,
    ::testing::Values(
        TPlaneCase{"AmplitudeByQualityOnTheEquation", TEngine::Ode, F::ForceAmplitude,
                   F::QualityFactor, "1.0", "1.5", "1.2", "2.0", "2000000"},
        // The drive across: the engine takes the points along the quality, which keeps it.
        TPlaneCase{"FrequencyByQualityOnTheEquation", TEngine::Ode, F::DriveFrequency,
                   F::QualityFactor, "0.6", "0.7", "1.5", "2.0", "1000000"},
        TPlaneCase{"AmplitudeByFrequencyOnTheMap", TEngine::Map, F::ForceAmplitude,
                   F::DriveFrequency, "1.0", "1.5", "0.6", "0.7", "20000"}),
    [](const auto& info) { return info.param.Name; });

TEST(Plane, EngineTakesThePointsAlongTheAxisThatKeepsTheDrive) {
  const TCheckedPlane byFrequency(
      PlaneOf(F::DriveFrequency, "0.6", "0.7", 3, F::ForceAmplitude, "1", "1.5", 2, "1000"));
  const TPlaneOrder order(byFrequency);
  EXPECT_FALSE(order.AcrossFirst());
  // (i, j) = (0, 0), (0, 1), (1, 0), ...: the amplitude, up, varies fastest.
  const std::vector<std::size_t> points = {order.PointOf(0), order.PointOf(1), order.PointOf(2)};
  EXPECT_EQ(points, (std::vector<std::size_t>{0, 3, 1}));
  EXPECT_TRUE(TPlaneOrder(TCheckedPlane(PlaneOf(F::ForceAmplitude, "1", "1.5", 3, F::DriveFrequency,
                                                "0.6", "0.7", 2, "1000")))
                  .AcrossFirst());
}

// ---- Continuation: chains of points, each started from the state the one before handed on.

struct TChainCase {
  const char* Name;
  F Across, Up;
  const char *From, *To, *From2, *To2, *Position;
  bool ChainsAcross;  // whether the chains run along the first axis
};

void PrintTo(const TChainCase& c, std::ostream* out) { *out << c.Name; }

class Continuation : public ::testing::TestWithParam<TChainCase> {};

// Each point is the run alone (RunOdeGroup of one) from the state its chain's point before it
// handed on, bit for bit, on any number of threads.
TEST_P(Continuation, EachPointIsItsRunFromTheStateHandedOn) {
  const TChainCase& c = GetParam();
  TPlaneSettings settings = PlaneOf(c.Across, c.From, c.To, 3, c.Up, c.From2, c.To2, 4, "600000");
  settings.Across.Texts[static_cast<std::size_t>(F::SectionPosition)] = c.Position;
  settings.Continuation = true;
  const TEngineSettings engine{TEngine::Ode, 64};
  settings.Across.Engine = engine;
  const TCheckedPlane plane(settings);
  const TPlaneResults one = Compute(plane, 1, engine);
  ASSERT_TRUE(one.Complete());
  EXPECT_EQ(Compute(plane, 3, engine).MeasuresCsv(), one.MeasuresCsv());

  const TPlaneOrder order(plane);
  EXPECT_EQ(order.AcrossFirst(), c.ChainsAcross);
  const std::size_t length = order.ChainLength(), chains = plane.Points() / length;
  ASSERT_EQ(length, c.ChainsAcross ? 3u : 4u);
  bool restarted = false;
  for (std::size_t chain = 0; chain < chains; ++chain) {
    std::optional<TOdeState> state;
    for (std::size_t place = 0; place < length; ++place) {
      const std::size_t p = order.PointOf(chain * length + place);
      // Along the chain's axis, from its first value.
      EXPECT_EQ(c.ChainsAcross ? p % plane.Count() : p / plane.Count(), place);
      TRunParameters params = ReadRunParameters(plane.Texts(p));
      if (state) {
        params.ThetaStart = state->Theta;
        params.OmegaStart = state->Omega;
        restarted |= state->Theta != 1.0;
      }
      const TOdeRun run{params, nullptr, true, true};
      const TOdeRunEnd end = RunOdeGroup(std::span(&run, 1), 64)[0];
      const TRunMeasures &a = *end.Measures, &b = one.Point(p)->Measures;
      EXPECT_TRUE(SameBits(a.Lambda1, b.Lambda1) && SameBits(a.Lambda2, b.Lambda2) &&
                  SameBits(a.SumCheck, b.SumCheck) && a.Period == b.Period &&
                  SameBits(a.Rotation, b.Rotation))
          << "point " << p;
      EXPECT_EQ(end.Fault, one.Point(p)->Fault);
      state = end.HandedOn;
    }
  }
  EXPECT_TRUE(restarted) << "no point started from a state handed on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Continuation,
    ::testing::Values(
        // Neither axis varies the drive: lanes along the amplitude, chains along the quality.
        TChainCase{"AlongTheQuality", F::ForceAmplitude, F::QualityFactor, "1.0", "1.5", "1.2",
                   "2.0", "0", false},
        // The frequency across: lanes along the amplitude, which keeps the drive; the chains
        // along the frequency, whose period changes from point to point, with the section
        // off phase 0.
        TChainCase{"AlongTheFrequency", F::DriveFrequency, F::ForceAmplitude, "0.6", "0.7", "1.0",
                   "1.5", "1.3", true}),
    [](const auto& info) { return info.param.Name; });

TEST(Continuation, IsRefusedOnTheMap) {
  TPlaneSettings settings =
      PlaneOf(F::ForceAmplitude, "1", "2", 3, F::QualityFactor, "1", "2", 3, "1000");
  settings.Continuation = true;
  settings.Across.Engine.Engine = TEngine::Map;
  try {
    TCheckedPlane{settings};
    FAIL() << "continuation on the map";
  } catch (const EPlaneError& error) {
    EXPECT_NE(std::string(error.what()).find("continuation"), std::string::npos) << error.what();
    EXPECT_EQ(error.Refusal(), TPlaneRefusal::ContinuationOnMap);
  }
}

TEST(Plane, RefusesPlanesThatCannotBeFormed) {
  const auto refusal = [](const TPlaneSettings& settings) -> std::optional<TPlaneRefusal> {
    try {
      TCheckedPlane{settings};
    } catch (const EPlaneError& error) {
      return error.Refusal();
    }
    return std::nullopt;
  };
  EXPECT_EQ(
      refusal(PlaneOf(F::ForceAmplitude, "1", "2", 3, F::ForceAmplitude, "1", "2", 3, "1000")),
      TPlaneRefusal::SameParameter);
  EXPECT_EQ(
      refusal(PlaneOf(F::ForceAmplitude, "1", "2", 4096, F::QualityFactor, "1", "2", 4096, "1000")),
      TPlaneRefusal::TooManyPoints);
  try {
    TCheckedPlane(PlaneOf(F::ForceAmplitude, "1", "2", 3, F::QualityFactor, "1", "x", 3, "1000"));
    FAIL() << "a second axis that does not convert";
  } catch (const ESecondAxisError& error) {
    EXPECT_EQ(error.Bound(), TSweepBound::To);
  }
  EXPECT_THROW(
      TCheckedPlane(PlaneOf(F::ForceAmplitude, "y", "2", 3, F::QualityFactor, "1", "2", 3, "1000")),
      ESweepBoundError);
  // The second axis's own field may hold any text: its values replace it.
  TPlaneSettings settings =
      PlaneOf(F::ForceAmplitude, "1", "2", 3, F::QualityFactor, "1", "2", 3, "1000");
  settings.Across.Texts[static_cast<std::size_t>(F::QualityFactor)] = "not a number";
  EXPECT_NO_THROW(TCheckedPlane{settings});
}

}  // namespace
}  // namespace swaylab
