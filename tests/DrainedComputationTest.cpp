#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "sweep/DrainedComputation.h"

namespace swaylab {
namespace {

using TClock = TDrainedComputation::TClock;

/// Four values on one thread: 0 and 1 finish at once, 2 runs until a stop cuts it short, so
/// that 3 never starts. The test feeds the progress itself.
struct TTinySweep {
  std::size_t Kept = 0;
  TSweepProgress* Progress = nullptr;

  TDrainedParts Parts(std::size_t count) {
    return {.Count = count,
            .Start =
                [this, count](TSweepProgress* progress) {
                  Progress = progress;
                  return std::make_unique<TThreadedSweep>(count, 1, Run);
                },
            .Add = [this](TValueResult&&) { ++Kept; },
            .Done = [this] { return Kept; }};
  }

  static TValueResult Run(std::size_t value, std::stop_token stop) {
    TValueResult result;
    if (value < 2) return result;
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait(lock, stop, [] { return false; });
    result.Stopped = true;
    return result;
  }
};

TEST(DrainedComputation, FractionLiesBetweenTheShareKeptAndOneUntilAStopLeavesTheShareKept) {
  TTinySweep sweep;
  TDrainedComputation computation(sweep.Parts(4));
  const TClock::time_point limit = TClock::now() + std::chrono::minutes(1);
  while (sweep.Kept < 2 && TClock::now() < limit) {
    computation.Drain(TClock::time_point::max());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the worker is at it
  }
  ASSERT_EQ(sweep.Kept, 2u);
  EXPECT_FALSE(computation.Ended());

  // No progress yet: the share kept; some: the runs' share; more than the whole: 1.
  EXPECT_EQ(computation.Fraction(), 0.5);
  sweep.Progress->Add(300);
  EXPECT_EQ(computation.Fraction(), 0.75);
  sweep.Progress->Add(500);
  EXPECT_EQ(computation.Fraction(), 1.0);

  // The value cut short is not kept; the time stands still; a second stop changes nothing.
  computation.Stop();
  EXPECT_TRUE(computation.Ended());
  EXPECT_TRUE(computation.Stopped());
  EXPECT_EQ(sweep.Kept, 2u);
  EXPECT_EQ(computation.Fraction(), 0.5);
  const double elapsed = computation.Elapsed();
  computation.Stop();
  EXPECT_FALSE(computation.Drain(TClock::time_point::max()));
  EXPECT_EQ(computation.Elapsed(), elapsed);
  EXPECT_EQ(sweep.Kept, 2u);
}

TEST(DrainedComputation, NoValuesIsCompleteAtOnce) {
  TTinySweep sweep;
  TDrainedComputation computation(sweep.Parts(0));
  EXPECT_TRUE(computation.Ended());
  EXPECT_FALSE(computation.Stopped());
  EXPECT_EQ(computation.Fraction(), 1.0);
  computation.Stop();
  EXPECT_FALSE(computation.Stopped());
}

}  // namespace
}  // namespace swaylab
