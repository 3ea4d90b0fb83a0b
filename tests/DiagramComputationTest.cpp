#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bifurcation/DiagramComputation.h"

namespace swaylab {
namespace {

using TClock = TDiagramComputation::TClock;

/// 24 short values, on two threads.
std::unique_ptr<TDiagramComputation> StartShortSweep() {
  TDiagramSettings settings;
  settings.From = "1.0";
  settings.To = "1.5";
  settings.Count = 24;
  settings.Texts = DefaultFieldTexts();
  settings.Texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "30000";
  return std::make_unique<TDiagramComputation>(std::make_unique<TDiagramResults>(settings, 256), 2);
}

/// Drains with `until` (a time point from now) until the computation ends, or a minute passes;
/// the most values that one drain kept.
int DrainToTheEnd(TDiagramComputation& computation, TClock::duration until) {
  const TClock::time_point limit = TClock::now() + std::chrono::minutes(1);
  int most = 0;
  while (!computation.Ended() && TClock::now() < limit) {
    const int before = computation.Done();
    const bool left = computation.Drain(TClock::now() + until);
    most = std::max(most, computation.Done() - before);
    // Nothing ready: the workers are at it.
    if (!left) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return most;
}

TEST(DiagramComputation, DrainsInSlicesKeepTheSameValuesAsWholeDrains) {
  const auto sliced = StartShortSweep(), whole = StartShortSweep();
  // A drain whose time has passed keeps one value; one with all the time, every value ready.
  EXPECT_EQ(DrainToTheEnd(*sliced, -std::chrono::hours(1)), 1);
  DrainToTheEnd(*whole, std::chrono::hours(1));
  for (const TDiagramComputation* computation : {sliced.get(), whole.get()}) {
    EXPECT_TRUE(computation->Ended());
    EXPECT_FALSE(computation->Stopped());
    EXPECT_EQ(computation->Done(), 24);
    EXPECT_EQ(computation->Fraction(), 1.0);
  }
  EXPECT_EQ(sliced->Results().Sweep().MeasuresCsv(), whole->Results().Sweep().MeasuresCsv());
  EXPECT_EQ(sliced->Results().Points().Columns().size(), 24u);
}

}  // namespace
}  // namespace swaylab
