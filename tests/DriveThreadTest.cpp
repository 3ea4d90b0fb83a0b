#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "RecordingRunView.h"
#include "platform/runtime/FloatFaults.h"
#include "sim/DriveRing.h"
#include "sim/RingPendulumStepper.h"
#include "sim/RunSimulation.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::TRecordingRunView;

struct TRunResult {
  std::vector<TSectionStep> Rows;
  std::vector<int> Progress;
  std::string Fault;
  TRunEnd End = TRunEnd::Completed;
};

TRunResult RunWith(TRecordingRunView& view, TDriveThread driveThread) {
  TRunResult result;
  try {
    result.End = RunSimulation(view, driveThread);
  } catch (const ERuntimeError& error) {
    result.Fault = error.what();
  }
  result.Rows = std::move(view.SectionSteps);
  result.Progress = std::move(view.ProgressValues);
  return result;
}

bool SameRows(const std::vector<TSectionStep>& a, const std::vector<TSectionStep>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TSectionStep)) == 0);
}

int ThreadCount() {
  int count = 0;
  if (DIR* tasks = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
    closedir(tasks);
  }
  return count;
}

struct TLongRun {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
};

/// Runs long enough to go round the ring many times, chaotic and periodic, with faults that
/// come late, in either thread's values.
const TLongRun kLongRuns[] = {
    {"chaos", {{F::TotalSteps, "1500000"}}},
    {"chaos at 1.5",
     {{F::TotalSteps, "700000"}, {F::ForceAmplitude, "1.5"}, {F::SkippedSteps, "0"}}},
    {"period 2, steep position",
     {{F::TotalSteps, "700000"}, {F::ForceAmplitude, "1.07"}, {F::SectionPosition, "1"}}},
    {"runaway", {{F::QualityFactor, "-2"}, {F::TotalSteps, "2000000000"}}},
    {"phase overflow late",
     {{F::DriveFrequency, "1.7e304"}, {F::TotalSteps, "300000"}, {F::SkippedSteps, "0"}}},
    {"drive beyond 2^63",
     {{F::DriveFrequency, "1e22"},
      {F::TotalSteps, "300000"},
      {F::SectionPosition, "1.5707963267948966"},
      {F::SkippedSteps, "299000"}}},
    {"zero quality", {{F::QualityFactor, "0"}, {F::TotalSteps, "300000"}}},
};

TEST(DriveThread, TwoThreadsGiveTheOneThreadRowsAndFaults) {
  for (const auto& c : kLongRuns) {
    TRecordingRunView one, two;
    one.Heartbeat = two.Heartbeat = 4099;  // fault steps show in the progress calls too
    for (const auto& [field, text] : c.Fields) one.Set(field, text), two.Set(field, text);
    const TRunResult a = RunWith(one, TDriveThread::Never), b = RunWith(two, TDriveThread::Always);
    EXPECT_EQ(a.Fault, b.Fault) << c.Name;
    EXPECT_EQ(a.Progress, b.Progress) << c.Name;
    EXPECT_TRUE(SameRows(a.Rows, b.Rows))
        << c.Name << ": " << a.Rows.size() << " rows and " << b.Rows.size();
  }
}

TEST(DriveThread, BothSteppersEndTheDefaultRunInItsFinalState) {
  test::TRecordingRunView defaults;
  const TRunParameters params = ReadRunParameters(defaults);
  constexpr std::int64_t kSteps = 20000001;  // TotalSteps + 1
  TPendulumStepper one(params, StartState(params));
  TRingPendulumStepper two(params, StartState(params), kSteps);
  for (std::int64_t i = 0; i < kSteps; ++i) one.Step(), two.Step();
  for (const TPendulumState& state : {one.State(), two.State()}) {
    EXPECT_EQ(state.Theta, 52.784177955693515);
    EXPECT_EQ(state.Omega, 0.31435110286618767);
  }
}

/// A view that stops the run at a given progress value.
class TStoppingView : public TRecordingRunView {
 public:
  explicit TStoppingView(int stopAt) : stopAt_(stopAt) {}
  bool StopRequested() const override {
    return !ProgressValues.empty() && ProgressValues.back() >= stopAt_;
  }

 private:
  int stopAt_;
};

TEST(DriveThread, AStopEndsTheRunAndItsThreadAtOnce) {
  TRecordingRunView whole;
  whole.Set(F::TotalSteps, "4000000");
  const TRunResult full = RunWith(whole, TDriveThread::Never);
  ASSERT_EQ(full.End, TRunEnd::Completed);
  const int threadsBefore = ThreadCount();
  for (const TDriveThread driveThread : {TDriveThread::Never, TDriveThread::Always}) {
    TStoppingView view(40);
    view.Set(F::TotalSteps, "4000000");
    const TRunResult stopped = RunWith(view, driveThread);
    EXPECT_EQ(stopped.End, TRunEnd::Stopped);
    EXPECT_EQ(stopped.Progress.back(), 40);
    EXPECT_EQ(view.AxesDrawn.size(), 1u);  // the picture stays as it is at that step
    // The rows are the whole run's, up to the step it stopped at: the first with progress 40,
    // 39.5 % of 4,000,000. The section comes once a drive period, every 94,248 steps.
    ASSERT_FALSE(stopped.Rows.empty());
    EXPECT_LE(stopped.Rows.back().StepIndex, 1580000);
    EXPECT_GT(stopped.Rows.back().StepIndex, 1580000 - 94248);
    EXPECT_TRUE(SameRows(
        stopped.Rows,
        std::vector<TSectionStep>(full.Rows.begin(), full.Rows.begin() + stopped.Rows.size())));
    EXPECT_EQ(ThreadCount(), threadsBefore);
  }
}

TEST(DriveThread, AutomaticTakesASecondThreadOnlyForLongRunsWithTwoProcessors) {
  // The choice cannot be seen in the rows; count the threads while the run reports progress.
  class TThreadCountingView : public TRecordingRunView {
   public:
    void SetProgress(int position) override {
      TRecordingRunView::SetProgress(position);
      Threads = std::max(Threads, ThreadCount());
    }
    int Threads = 0;
  };
  const int threadsBefore = ThreadCount();
  TThreadCountingView shortRun, longRun;
  shortRun.Set(F::TotalSteps, std::to_string(kDriveThreadMinimumSteps - 1));
  longRun.Set(F::TotalSteps, std::to_string(kDriveThreadMinimumSteps));
  RunSimulation(shortRun);
  RunSimulation(longRun);
  EXPECT_EQ(shortRun.Threads, threadsBefore);
  EXPECT_EQ(longRun.Threads, threadsBefore + (UsableProcessorCount() >= 2 ? 1 : 0));
}

}  // namespace
}  // namespace swaylab
