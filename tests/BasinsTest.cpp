#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "basins/BasinComputation.h"
#include "basins/BasinDiagnostics.h"
#include "basins/BasinShareBytes.h"
#include "basins/SettleRing.h"
#include "ode/OdeGroup.h"

namespace swaylab {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// The Wada case: q = 5 (damping 0.2), drive frequency 1, position 0, amplitude g.
TBasinSettings Wada(double amplitude, int cells) {
  TBasinSettings s;
  s.Parameters.DriveFrequency = 1;
  s.Parameters.SectionPosition = 0;
  s.Parameters.QualityFactor = 5;
  s.Parameters.ForceAmplitude = amplitude;
  s.Cells = cells;
  return s;
}

/// The section points of one start as RunOdeGroup hands them over from t = 0 (the section's
/// phase for position 0), tested by a plain rule of its own: the latest p points each within
/// 1e-6 of the one p periods before. Once they settle it ends its run, as an observer may, by
/// an ERuntimeError.
class TPlainSettle : public TRunObserver {
 public:
  void OnSectionStep(const TSectionStep& step) override {
    theta_.push_back(step.Theta);
    omega_.push_back(step.Omega);
    const int n = static_cast<int>(theta_.size());
    for (int p = 1; p <= 16 && 2 * p <= n; ++p) {
      bool same = true;
      for (int k = 1; k <= p && same; ++k) {
        const double d = std::remainder(theta_[n - k] - theta_[n - k - p], kTwoPi);
        same = std::fabs(d) <= 1e-6 && std::fabs(omega_[n - k] - omega_[n - k - p]) <= 1e-6;
      }
      if (!same) continue;
      Period = p;
      Turns = std::llround((theta_[n - 1] - theta_[n - 1 - p]) / kTwoPi);
      Theta = std::remainder(theta_[n - 1], kTwoPi);
      Omega = omega_[n - 1];
      throw ERuntimeError("settled");
    }
  }
  int Period = 0;
  long long Turns = 0;
  double Theta = 0, Omega = 0;

 private:
  std::vector<double> theta_, omega_;
};

/// Each start's label by plain runs: the label of the basin's attractor that has the run's
/// period, turns and a point near its last one; -1 for a start that did not settle, -2 for one
/// that matches none.
std::vector<int> PlainLabels(const TBasin& basin) {
  const TBasinSettings& s = basin.Settings;
  std::vector<TPlainSettle> plain(static_cast<std::size_t>(s.Cells) * s.Cells);
  std::vector<TOdeRun> runs;
  for (int j = 0; j < s.Cells; ++j)
    for (int i = 0; i < s.Cells; ++i) {
      TRunParameters p = s.Parameters;
      p.ThetaStart = StartTheta(s, i);
      p.OmegaStart = StartOmega(s, j);
      p.PixelSize = 1;
      p.VerticalScale = 1;
      p.TotalSteps = static_cast<std::int32_t>(s.MaxPeriods * kTwoPi / StepSize);
      runs.push_back({p, &plain[runs.size()], false});
    }
  RunOdeGroup(runs, s.StepsPerPeriod);
  std::vector<int> labels;
  for (const TPlainSettle& run : plain) {
    int label = run.Period == 0 ? -1 : -2;
    for (const TBasinAttractor& a : basin.Attractors) {
      if (a.Orbit.Period != run.Period || a.Orbit.Turns != run.Turns) continue;
      for (const TSectionPoint& point : a.Orbit.Points)
        if (PointsMeet(point, {run.Theta, run.Omega}, 1e-4)) label = a.Label;
    }
    labels.push_back(label);
  }
  return labels;
}

struct TWadaCase {
  double Amplitude;
  std::vector<std::pair<int, long long>> PeriodsAndTurns;  // in label order
};

TEST(Basins, WadaAttractorsAndSharesAgreeWithPlainRunsOfEachStart) {
  const TWadaCase cases[] = {
      // Two rotations (a turn a drive period either way, repeating after two periods) and an
      // oscillation; at 1.71 a second oscillation.
      {1.66, {{2, -2}, {1, 0}, {2, 2}}},
      {1.71, {{2, -2}, {1, 0}, {1, 0}, {2, 2}}},
  };
  for (const TWadaCase& c : cases) {
    SCOPED_TRACE(c.Amplitude);
    TBasinSettings settings = Wada(c.Amplitude, 24);
    settings.MaxPeriods = 300;
    const TBasin basin = ComputeBasin(settings, 2);
    ASSERT_TRUE(basin.Complete);
    std::vector<std::pair<int, long long>> found;
    for (const TBasinAttractor& a : basin.Attractors)
      found.push_back({a.Orbit.Period, a.Orbit.Turns});
    EXPECT_EQ(found, c.PeriodsAndTurns);
    // Every start by plain runs.
    const std::vector<int> plain = PlainLabels(basin);
    std::vector<std::int64_t> plainCounts(basin.Attractors.size() + 1, 0);
    int agree = 0;
    for (std::size_t k = 0; k < plain.size(); ++k) {
      ASSERT_NE(plain[k], -2) << "a plain run settled on no attractor of the basin";
      ++plainCounts[static_cast<std::size_t>(plain[k] + 1)];
      agree += plain[k] == basin.Labels[k];
    }
    EXPECT_GE(agree, 24 * 24 - 3);
    for (const TBasinAttractor& a : basin.Attractors)
      EXPECT_NEAR(basin.Share(a),
                  static_cast<double>(plainCounts[static_cast<std::size_t>(a.Label + 1)]) / 576,
                  0.006)
          << a.Label;
    EXPECT_EQ(basin.Unresolved, plainCounts[0]);
  }
}

TEST(Basins, LabelsAndAttractorsAreTheSameOnAnyNumberOfThreads) {
  const TBasinSettings settings = Wada(1.71, 20);
  const TBasin one = ComputeBasin(settings, 1);
  for (int threads : {2, 3}) {
    const TBasin many = ComputeBasin(settings, threads);
    EXPECT_EQ(many.Labels, one.Labels) << threads;
    ASSERT_EQ(many.Attractors.size(), one.Attractors.size());
    for (std::size_t k = 0; k < one.Attractors.size(); ++k) {
      EXPECT_EQ(many.Attractors[k].Orbit.Points, one.Attractors[k].Orbit.Points);
      EXPECT_EQ(many.Attractors[k].Starts, one.Attractors[k].Starts);
    }
    EXPECT_EQ(many.Periods, one.Periods);
  }
}

// The shares of several processes, each passed through its bytes as it travels, join into the
// basin of one process: the attractors that each share met in its own order get one numbering.
TEST(Basins, SharesJoinedAfterTravellingAsBytesGiveTheBasinOfOneProcess) {
  const TBasinSettings settings = Wada(1.71, 20);
  const TBasin one = ComputeBasin(settings, 2);
  for (int of : {2, 3, 7}) {
    std::vector<TBasinShare> shares;
    for (int index = 0; index < of; ++index) {
      const TBasinShare share = ComputeBasinShare(settings, {index, of}, 1);
      const std::optional<TBasinShare> travelled = BasinShareFromBytes(BasinShareBytes(share));
      ASSERT_TRUE(travelled.has_value());
      shares.push_back(*travelled);
    }
    const TBasin joined = JoinBasinShares(settings, shares);
    EXPECT_TRUE(joined.Complete);
    EXPECT_EQ(joined.Labels, one.Labels) << of;
    ASSERT_EQ(joined.Attractors.size(), one.Attractors.size());
    for (std::size_t k = 0; k < one.Attractors.size(); ++k) {
      EXPECT_EQ(joined.Attractors[k].Orbit.Points, one.Attractors[k].Orbit.Points);
      EXPECT_EQ(joined.Attractors[k].Starts, one.Attractors[k].Starts);
    }
    EXPECT_EQ(joined.Periods, one.Periods);
  }
}

TEST(Basins, BytesThatAreNotAShareAreRefused) {
  const std::string bytes = BasinShareBytes(ComputeBasinShare(Wada(1.66, 6), {1, 2}, 1));
  ASSERT_TRUE(BasinShareFromBytes(bytes).has_value());
  EXPECT_FALSE(BasinShareFromBytes("").has_value());
  EXPECT_FALSE(BasinShareFromBytes(bytes.substr(0, bytes.size() - 1)).has_value());
  EXPECT_FALSE(BasinShareFromBytes(bytes + '\0').has_value());
  std::string wrongMark = bytes;
  wrongMark[0] = 'x';
  EXPECT_FALSE(BasinShareFromBytes(wrongMark).has_value());
  // A label that names no attractor of the share: the first label, made 99.
  std::string badLabel = bytes;
  const std::int16_t ninetyNine = 99;
  std::memcpy(badLabel.data() + 12, &ninetyNine, sizeof ninetyNine);
  EXPECT_FALSE(BasinShareFromBytes(badLabel).has_value());
}

TEST(Basins, TheWadaBoundaryIsFractal) {
  const TBasin basin = ComputeBasin(Wada(1.66, 60), 2);
  const TBasinEntropy entropy = BasinEntropy(basin.Labels, basin.Settings.Cells);
  EXPECT_GT(entropy.Boundary, std::log(2.0));
  EXPECT_GT(entropy.Basin, 0);
  EXPECT_LE(entropy.Basin, entropy.Boundary);
  const TUncertainty uncertainty = BasinUncertainty(basin.Labels, basin.Settings.Cells);
  // A fractal boundary: α well below the 1 of a smooth one, so its dimension is above 1.
  EXPECT_LT(uncertainty.Exponent, 0.8);
  EXPECT_GT(uncertainty.Dimension, 1.2);
}

TEST(Basins, StartsThatDoNotSettleAreUnresolvedAndAStopEndsTheRun) {
  // Two periods cannot show a repeat: every start is unresolved.
  TBasinSettings settings = Wada(1.66, 8);
  settings.MaxPeriods = 1;
  const TBasin short_ = ComputeBasin(settings, 1);
  EXPECT_TRUE(short_.Complete);
  EXPECT_EQ(short_.Unresolved, 64);
  EXPECT_TRUE(short_.Attractors.empty());
  EXPECT_EQ(short_.Periods, 64);
  // A stop before the first period: nothing ends, and the basin says it is not complete.
  std::stop_source stop;
  stop.request_stop();
  const TBasin stopped = ComputeBasin(Wada(1.66, 8), 2, {stop.get_token(), nullptr, nullptr});
  EXPECT_FALSE(stopped.Complete);
  // A runaway (an amplitude beyond the doubles) leaves the finite numbers: unresolved.
  TBasinSettings runaway = Wada(1e308, 4);
  EXPECT_EQ(ComputeBasin(runaway, 1).Unresolved, 16);
}

TEST(Basins, SettingsThatCannotMakeABasinAreRefused) {
  const auto with = [](auto change) {
    TBasinSettings s = Wada(1.66, 10);
    change(s);
    return s;
  };
  const TBasinSettings bad[] = {
      with([](TBasinSettings& s) { s.Cells = 0; }),
      with([](TBasinSettings& s) { s.Cells = kMostBasinCells + 1; }),
      with([](TBasinSettings& s) { s.ThetaLow = s.ThetaHigh = 1; }),
      with([](TBasinSettings& s) { s.OmegaLow = 2, s.OmegaHigh = 1; }),
      with([](TBasinSettings& s) { s.OmegaHigh = INFINITY; }),
      with([](TBasinSettings& s) { s.ThetaLow = -1e308, s.ThetaHigh = 1e308; }),
      with([](TBasinSettings& s) { s.MaxPeriods = 0; }),
      with([](TBasinSettings& s) { s.Parameters.QualityFactor = 0; }),
      with([](TBasinSettings& s) { s.Parameters.ForceAmplitude = NAN; }),
      with([](TBasinSettings& s) { s.Parameters.DriveFrequency = 0; }),
      with([](TBasinSettings& s) { s.StepsPerPeriod = 8; }),
  };
  for (const TBasinSettings& s : bad) EXPECT_THROW(ComputeBasin(s, 1), ERuntimeError);
}

TEST(SettleRing, FindsTheSmallestRepeatingPeriodAndItsTurns) {
  struct TCase {
    const char* Name;
    std::vector<std::array<double, 3>> Points;  // theta (within a half turn), turns, omega
    int Period;
    long long Turns;
  };
  const double pi = 3.141592653589793;
  const TCase cases[] = {
      {"a fixed point", {{0.5, 0, 1}, {0.5, 0, 1}}, 1, 0},
      {"too few points", {{0.5, 0, 1}}, 0, 0},
      {"a rotation of one turn a period, across the half turn",
       {{pi - 1e-9, 0, 2}, {-pi + 1e-9, 2, 2}},
       1,
       1},
      {"period two", {{0.1, 0, 1}, {0.2, 0, -1}, {0.1, 0, 1}, {0.2, 0, -1}}, 2, 0},
      {"period two turning back", {{0.1, 0, 1}, {0.2, -1, -1}, {0.1, -1, 1}, {0.2, -2, -1}}, 2, -1},
      {"still converging", {{0.1, 0, 1}, {0.1 + 2e-6, 0, 1}}, 0, 0},
  };
  for (const TCase& c : cases) {
    TSettleRing ring;
    for (const auto& [theta, turns, omega] : c.Points) ring.Add(theta, turns, omega);
    const auto orbit = ring.Settled();
    EXPECT_EQ(orbit ? orbit->Period : 0, c.Period) << c.Name;
    if (orbit) {
      EXPECT_EQ(orbit->Turns, c.Turns) << c.Name;
    }
  }
}

TEST(BasinDiagnostics, EntropiesOfKnownGrids) {
  // 10 x 10 in boxes of 5: a boundary at column 3 cuts the left boxes 3 : 2.
  struct TCase {
    int Boundary;
    double Basin, BoundaryEntropy;
  };
  const double mixed = -(0.6 * std::log(0.6) + 0.4 * std::log(0.4));
  for (const TCase& c : {TCase{5, 0, 0}, TCase{3, mixed / 2, mixed}, TCase{0, 0, 0}}) {
    std::vector<std::int16_t> labels(100);
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) labels[j * 10 + i] = i < c.Boundary ? 0 : 1;
    const TBasinEntropy e = BasinEntropy(labels, 10);
    EXPECT_EQ(e.Boxes, 4);
    EXPECT_NEAR(e.Basin, c.Basin, 1e-12) << c.Boundary;
    EXPECT_NEAR(e.Boundary, c.BoundaryEntropy, 1e-12) << c.Boundary;
  }
  // Three labels in equal thirds of a box, and an unresolved start counted as its own.
  const std::vector<std::int16_t> three = {0, 1, 2, 0, 1, 2, 0, 1, 2};
  EXPECT_NEAR(BasinEntropy(three, 3, 3).Boundary, std::log(3.0), 1e-12);
  const std::vector<std::int16_t> unresolved = {0, 0, -1, -1};
  EXPECT_NEAR(BasinEntropy(unresolved, 2, 2).Basin, std::log(2.0), 1e-12);
}

TEST(BasinDiagnostics, UncertaintyExponentOfASmoothAndOfAScatteredBoundary) {
  const int cells = 256;
  std::vector<std::int16_t> smooth(cells * cells), scattered(cells * cells);
  std::uint32_t state = 12345;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      smooth[j * cells + i] = i < cells / 2 + j / 8 ? 0 : 1;  // a straight slanted line
      state = state * 1664525u + 1013904223u;
      scattered[j * cells + i] = static_cast<std::int16_t>(state >> 31);
    }
  const TUncertainty line = BasinUncertainty(smooth, cells);
  EXPECT_NEAR(line.Exponent, 1, 0.1);
  EXPECT_NEAR(line.Dimension, 1, 0.1);
  const TUncertainty noise = BasinUncertainty(scattered, cells);
  EXPECT_NEAR(noise.Exponent, 0, 0.05);
  // No boundary at all: no slope to take.
  EXPECT_TRUE(std::isnan(BasinUncertainty(std::vector<std::int16_t>(64, 0), 8).Exponent));
}

}  // namespace
}  // namespace swaylab
