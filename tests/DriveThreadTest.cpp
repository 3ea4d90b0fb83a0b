#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "RecordingObserver.h"
#include "ThreadCount.h"
#include "runtime/FloatFaults.h"
#include "runtime/Processors.h"
#include "runtime/X87Math.h"
#include "sim/DriveRing.h"
#include "sim/RingPendulumStepper.h"
#include "sim/RunLoop.h"

namespace swaylab {
namespace {

using test::ThreadCount;

using F = TParameterField;
using test::RecordRun;
using test::TFieldTable;
using test::TRecordedRun;

bool SameRows(const std::vector<TSectionStep>& a, const std::vector<TSectionStep>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TSectionStep)) == 0);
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

/// The step of the run's fault as the run reports it (-1 without one).
std::int64_t FaultStep(const TRunParameters& params, TStepperChoice stepper) {
  TRunPoint point = StartPoint(params);
  test::TRecordingObserver observer;
  try {
    RunStepsWith(stepper, TSectionKind::Cosine, params, observer, {}, point, params.TotalSteps);
  } catch (const ERuntimeError&) {
  }
  return point.FaultStep;
}

TEST(DriveThread, TwoThreadsGiveTheOneThreadRowsAndFaults) {
  for (const auto& c : kLongRuns) {
    TFieldTable fields;
    for (const auto& [field, text] : c.Fields) fields.Set(field, text);
    // A heartbeat: fault steps show in the progress reports too.
    const TRecordedRun a = RecordRun(fields, 4099, TStepperChoice::OneThread);
    const TRecordedRun b = RecordRun(fields, 4099, TStepperChoice::DriveThread);
    EXPECT_EQ(a.Fault, b.Fault) << c.Name;
    EXPECT_EQ(a.ProgressValues, b.ProgressValues) << c.Name;
    EXPECT_TRUE(SameRows(a.SectionSteps, b.SectionSteps))
        << c.Name << ": " << a.SectionSteps.size() << " rows and " << b.SectionSteps.size();
    const TRunParameters params = fields.Parameters();
    const std::int64_t step = FaultStep(params, TStepperChoice::OneThread);
    EXPECT_EQ(step, FaultStep(params, TStepperChoice::DriveThread)) << c.Name;
    EXPECT_EQ(step >= 0, !a.Fault.empty()) << c.Name;
  }
}

TEST(DriveThread, BothSteppersEndTheDefaultRunInItsFinalState) {
  const TRunParameters params = TFieldTable().Parameters();
  constexpr std::int64_t kSteps = 20000001;  // TotalSteps + 1
  TPendulumStepper one(params, StartState(params));
  TRingPendulumStepper two(params, StartState(params), kSteps);
  for (std::int64_t i = 0; i < kSteps; ++i) one.Step(), two.Step();
  for (const TPendulumState& state : {one.State(), two.State()}) {
    EXPECT_EQ(state.Theta, 52.784177955693515);
    EXPECT_EQ(state.Omega, 0.31435110286618767);
  }
}

/// An observer that stops the run at a given progress value.
class TStoppingObserver : public test::TRecordingObserver {
 public:
  explicit TStoppingObserver(int stopAt) : stopAt_(stopAt) {}
  void OnProgress(int percent) override {
    TRecordingObserver::OnProgress(percent);
    if (percent >= stopAt_) Stop.request_stop();
  }
  std::stop_source Stop;

 private:
  int stopAt_;
};

/// Every block holds the phases and cosines made in order on one thread, bit for bit, from any
/// start and up to an overflowing phase, whichever thread made its cosines: the producer, with
/// the consumer's help when it runs ahead (a consumer that takes its blocks at once outruns
/// the producer's cosines), or the consumer alone, every block, out of order.
TEST(DriveThread, TheRingsBlocksAreTheSameWhicheverThreadMakesTheCosines) {
  constexpr std::int64_t kBlocks = 48;
  constexpr int kSize = TDriveRing::kBlockSize;
  struct TCase {
    long double Advance;
    double Start;
  };
  for (const TCase c : {TCase{0.0001L * 0.6666666L, 0.0}, TCase{0.0001L * 1e10L, 3.0},
                        TCase{0.0001L * 1e22L, 3.0}, TCase{0.0001L * 1.7e306L, 1.7e308}}) {
    for (const auto takeOver :
         {TDriveRing::TTakeOver::WhenProducerBehind, TDriveRing::TTakeOver::ConsumerOnly}) {
      // Filled before the ring starts, so that the consumer only copies (no page faults).
      std::vector<double> phases(kBlocks * kSize);
      std::vector<long double> cosines(kBlocks * kSize);
      std::int64_t takenOver = 0;
      {
        TDriveRing ring(c.Advance, kBlocks * kSize, c.Start, takeOver);
        for (std::int64_t k = 0; k < kBlocks; ++k) {
          const TDriveRing::TBlock& block = ring.NextBlock();
          std::memcpy(&phases[k * kSize], block.Phase, sizeof block.Phase);
          std::memcpy(&cosines[k * kSize], block.Cosine, sizeof block.Cosine);
        }
        takenOver = ring.BlocksTakenOver();
      }
      double phase = c.Start;
      std::int64_t differ = 0;
      for (std::size_t i = 0; i < phases.size(); ++i) {
        phase = static_cast<double>(phase + c.Advance);
        const long double cosine = Cos(phase);
        differ += std::memcmp(&phases[i], &phase, sizeof phase) != 0 ||
                  std::memcmp(&cosines[i], &cosine, 10) != 0;
      }
      const bool alone = takeOver == TDriveRing::TTakeOver::ConsumerOnly;
      EXPECT_EQ(differ, 0) << "advance " << static_cast<double>(c.Advance) << ", consumer alone "
                           << alone;
      if (alone) {
        EXPECT_EQ(takenOver, kBlocks);
      }
    }
  }
}

TEST(DriveThread, AStopEndsTheRunAndItsThreadAtOnce) {
  const TRunParameters params = TFieldTable().Set(F::TotalSteps, "4000000").Parameters();
  const TRecordedRun full =
      RecordRun(TFieldTable().Set(F::TotalSteps, "4000000"), 0, TStepperChoice::OneThread);
  ASSERT_EQ(full.End, TRunEnding::Completed);
  const int threadsBefore = ThreadCount();
  for (const TStepperChoice stepper : {TStepperChoice::OneThread, TStepperChoice::DriveThread}) {
    TStoppingObserver observer(40);
    EXPECT_EQ(RunPendulumWith(stepper, params, observer, observer.Stop.get_token()),
              TRunEnding::Stopped);
    EXPECT_EQ(observer.ProgressValues.back(), 40);
    // The rows are the whole run's, up to the step it stopped at: the first with progress 40,
    // 39.5 % of 4,000,000. The section comes once a drive period, every 94,248 steps.
    const std::vector<TSectionStep>& rows = observer.SectionSteps;
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(rows.back().StepIndex, 1580000);
    EXPECT_GT(rows.back().StepIndex, 1580000 - 94248);
    EXPECT_TRUE(SameRows(rows, std::vector<TSectionStep>(full.SectionSteps.begin(),
                                                         full.SectionSteps.begin() + rows.size())));
    EXPECT_EQ(ThreadCount(), threadsBefore);
  }
}

TEST(DriveThread, AutomaticTakesASecondThreadOnlyForLongRunsWithTwoProcessors) {
  // The choice cannot be seen in the rows; count the threads while the run reports progress.
  class TThreadCountingObserver : public test::TRecordingObserver {
   public:
    void OnProgress(int percent) override {
      TRecordingObserver::OnProgress(percent);
      Threads = std::max(Threads, ThreadCount());
    }
    int Threads = 0;
  };
  const int threadsBefore = ThreadCount();
  TThreadCountingObserver shortRun, longRun;
  RunPendulum(
      TFieldTable().Set(F::TotalSteps, std::to_string(kDriveThreadMinimumSteps - 1)).Parameters(),
      shortRun);
  RunPendulum(
      TFieldTable().Set(F::TotalSteps, std::to_string(kDriveThreadMinimumSteps)).Parameters(),
      longRun);
  EXPECT_EQ(shortRun.Threads, threadsBefore);
  EXPECT_EQ(longRun.Threads, threadsBefore + (UsableProcessorCount() >= 2 ? 1 : 0));
}

}  // namespace
}  // namespace swaylab
