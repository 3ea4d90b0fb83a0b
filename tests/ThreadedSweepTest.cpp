#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "batch/ThreadedSweep.h"

namespace swaylab {
namespace {

/// A result that names its value, made after a delay that varies, so that values finish out
/// of order.
TValueResult Result(int value, std::stop_token) {
  std::this_thread::sleep_for(std::chrono::microseconds((value * 7919) % 13 * 100));
  TValueResult result;
  result.Rows.push_back({value, 0, 0, 0, 0, 0, 0});
  if (value % 5 == 0) result.Fault = "fault " + std::to_string(value);
  return result;
}

TEST(ThreadedSweep, ResultsComeBackInTheOrderGivenWhateverTheThreads) {
  const std::vector<int> values = {3, 0, 7, 1, 12, 5, 9, 2, 10, 4, 11, 6, 8};
  for (const int threads : {1, 2, 5}) {
    TThreadedSweep sweep(values, threads, Result);
    for (const int value : values) {
      const TValueResult result = sweep.Next();
      ASSERT_EQ(result.Rows.size(), 1u);
      EXPECT_EQ(result.Rows[0].StepIndex, value) << threads << " threads";
      EXPECT_EQ(result.Fault, value % 5 == 0 ? "fault " + std::to_string(value) : "");
    }
  }
}

TEST(ThreadedSweep, WorkersStayAFewValuesAheadAndStopWithTheSweep) {
  std::atomic<int> started{0};
  std::vector<int> values(1000);
  for (int i = 0; i < 1000; ++i) values[i] = i;
  {
    TThreadedSweep sweep(values, 2, [&](int value, std::stop_token stop) {
      ++started;
      return Result(value, stop);
    });
    sweep.Next();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(started.load(), 1 + 4 * 2 + 2);  // bounded by the look-ahead, not the 1000 values
  }  // destroying the sweep ends its threads without running the rest
  EXPECT_LT(started.load(), 20);
}

TEST(ThreadedSweep, DestroyingTheSweepStopsTheValuesRunning) {
  std::atomic<int> stopped{0};
  {
    // Values that would run for ever unless asked to stop.
    TThreadedSweep sweep({0, 1, 2}, 2, [&](int, std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++stopped;
      return TValueResult{};
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(stopped.load(), 2);  // the two running; the third never started
}

}  // namespace
}  // namespace swaylab
