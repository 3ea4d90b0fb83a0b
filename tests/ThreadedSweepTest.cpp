#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ThreadCount.h"
#include "sweep/ThreadedSweep.h"

namespace swaylab {
namespace {

using test::ThreadCount;

/// A result that names its value, made after a delay that varies, so that values finish out
/// of order.
TValueResult Result(std::size_t value, std::stop_token) {
  std::this_thread::sleep_for(std::chrono::microseconds((value * 7919) % 13 * 100));
  TValueResult result;
  result.Rows.Add({static_cast<std::int64_t>(value), 0, 0, 0, 0, 0, 0});
  if (value % 5 == 0) result.Fault = "fault " + std::to_string(value);
  return result;
}

std::int64_t FirstStep(const TValueResult& result) {
  std::int64_t first = -1;
  result.Rows.ForEachRow([&](const TSectionStep& step) {
    first = step.StepIndex;
    return false;
  });
  return first;
}

TEST(ThreadedSweep, ResultsComeBackInTheOrderGivenWhateverTheThreads) {
  for (const int threads : {1, 2, 5}) {
    TThreadedSweep sweep(13, threads, Result);
    for (std::size_t value = 0; value < 13; ++value) {
      const std::optional<TValueResult> result = sweep.Next();
      ASSERT_TRUE(result);
      ASSERT_EQ(result->Rows.Size(), 1u);
      EXPECT_EQ(FirstStep(*result), static_cast<std::int64_t>(value)) << threads << " threads";
      EXPECT_EQ(result->Fault, value % 5 == 0 ? "fault " + std::to_string(value) : "");
    }
  }
}

struct TGroupCase {
  std::size_t Values;
  int Threads, Width;
  std::size_t LargestGroup;  // the width, or a fair share of few values
  std::size_t Groups;
};

TEST(ThreadedSweep, GroupsAreConsecutiveValuesAndEveryThreadGetsAShare) {
  const TGroupCase cases[] = {
      {40, 2, 16, 16, 3}, {8, 2, 16, 4, 2}, {9, 2, 16, 5, 2},
      {13, 3, 4, 4, 4},   {5, 5, 16, 1, 5}, {7, 1, 3, 3, 3},
  };
  for (const auto& c : cases) {
    std::mutex mutex;
    std::vector<std::vector<std::size_t>> groups;
    {
      // Each group delivers its results from the last value to the first.
      TThreadedSweep sweep(c.Values, c.Threads, c.Width,
                           [&](std::size_t first, std::size_t count, std::stop_token stop,
                               const TValueDelivery& deliver) {
                             std::vector<std::size_t> group;
                             for (std::size_t value = first; value < first + count; ++value)
                               group.push_back(value);
                             for (std::size_t k = count; k-- > 0;)
                               deliver(first + k, Result(first + k, stop));
                             const std::lock_guard lock(mutex);
                             groups.push_back(group);
                           });
      for (std::size_t value = 0; value < c.Values; ++value) {
        const std::optional<TValueResult> result = sweep.Next();
        ASSERT_TRUE(result);
        EXPECT_EQ(FirstStep(*result), static_cast<std::int64_t>(value));
      }
    }
    std::vector<std::size_t> seen;
    std::size_t largest = 0;
    for (const auto& group : groups) {
      largest = std::max(largest, group.size());
      seen.insert(seen.end(), group.begin(), group.end());
    }
    std::sort(seen.begin(), seen.end());
    std::vector<std::size_t> all(c.Values);
    for (std::size_t value = 0; value < c.Values; ++value) all[value] = value;
    EXPECT_EQ(seen, all) << c.Values << " values";  // each value once
    EXPECT_EQ(largest, c.LargestGroup) << c.Values << " values";
    EXPECT_EQ(groups.size(), c.Groups) << c.Values << " values";
  }
}

/// A group that throws, or leaves values without a result, faults each value it did not deliver.
TEST(ThreadedSweep, AGroupThatFailsFaultsEachValueItDidNotDeliver) {
  TThreadedSweep sweep(7, 2, 3,
                       [](std::size_t first, std::size_t count, std::stop_token stop,
                          const TValueDelivery& deliver) {
                         deliver(first + 1, Result(first + 1, stop));
                         if (first == 0) throw std::bad_alloc();
                         if (first == 3) return;
                         for (std::size_t value = first; value < first + count; ++value)
                           deliver(value, Result(value, stop));
                       });
  const std::string faults[] = {std::bad_alloc().what(), "the value gave no result"};
  for (const std::string& fault : faults) {
    EXPECT_EQ(sweep.Next()->Fault, fault);
    EXPECT_EQ(sweep.Next()->Rows.Size(), 1u);  // delivered before the failure
    EXPECT_EQ(sweep.Next()->Fault, fault);
  }
  EXPECT_EQ(sweep.Next()->Rows.Size(), 1u);
}

TEST(ThreadedSweep, WorkersStayAFewValuesAheadAndStopWithTheSweep) {
  std::atomic<int> started{0};
  {
    TThreadedSweep sweep(1000, 2, [&](std::size_t value, std::stop_token stop) {
      ++started;
      return Result(value, stop);
    });
    sweep.Next();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_LE(started.load(), 1 + 4 * 2 + 2);  // bounded by the look-ahead, not the 1000 values
  }  // destroying the sweep ends its threads without running the rest
  EXPECT_LT(started.load(), 20);
}

TEST(ThreadedSweep, NoMoreThreadsThanValues) {
  const int before = ThreadCount();
  std::atomic<int> most{0};
  TThreadedSweep sweep(2, 500, [&](std::size_t value, std::stop_token stop) {
    most = std::max(most.load(), ThreadCount());
    return Result(value, stop);
  });
  sweep.Next();
  sweep.Next();
  EXPECT_LE(most.load(), before + 2);
}

TEST(ThreadedSweep, DestroyingTheSweepStopsTheValuesRunning) {
  std::atomic<int> stopped{0};
  {
    // Values that would run for ever unless asked to stop.
    TThreadedSweep sweep(3, 2, [&](std::size_t, std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++stopped;
      return TValueResult{};
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(stopped.load(), 2);  // the two running; the third never started
}

TEST(ThreadedSweep, AnInterruptionEndsTheWaitForTheNextResult) {
  std::stop_source interrupt;
  TThreadedSweep sweep(2, 1, [&](std::size_t, std::stop_token stop) {
    while (!stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return TValueResult{};
  });
  std::thread interrupter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    interrupt.request_stop();
  });
  EXPECT_FALSE(sweep.Next(interrupt.get_token()).has_value());
  interrupter.join();
  sweep.RequestStop();
}

TEST(ThreadedSweep, TheWaitCallsBackOnTheWaitingThreadAndStillEndsAtAnInterruption) {
  // A value that takes about a second: the callback comes every quarter of one meanwhile.
  TThreadedSweep sweep(2, 1, [](std::size_t value, std::stop_token stop) {
    for (int i = 0; i < 100 && !stop.stop_requested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Result(value, stop);
  });
  const std::thread::id waiting = std::this_thread::get_id();
  int calls = 0;
  bool elsewhere = false;
  const std::optional<TValueResult> first = sweep.Next({}, [&] {
    ++calls;
    elsewhere |= std::this_thread::get_id() != waiting;
  });
  ASSERT_TRUE(first);
  EXPECT_EQ(FirstStep(*first), 0);
  EXPECT_GE(calls, 2);
  EXPECT_FALSE(elsewhere);
  // An interruption ends such a wait too, even from the callback.
  std::stop_source interrupt;
  EXPECT_FALSE(sweep.Next(interrupt.get_token(), [&] { interrupt.request_stop(); }).has_value());
  sweep.RequestStop();
}

/// TryNext() until it hands a result, for at most a minute.
std::optional<TValueResult> PollNext(TThreadedSweep& sweep) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    if (std::optional<TValueResult> result = sweep.TryNext()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return std::nullopt;
}

TEST(ThreadedSweep, TryNextHandsTheNextResultInOrderOnlyOnceItIsReady) {
  // Values that end when released, or cut short (Stopped) when the sweep stops.
  std::array<std::atomic<bool>, 5> released{};
  std::atomic<int> started{0};
  TThreadedSweep sweep(5, 2, [&](std::size_t value, std::stop_token stop) {
    ++started;
    while (!released[value] && !stop.stop_requested())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    TValueResult result = Result(value, stop);
    result.Stopped = !released[value];
    return result;
  });
  EXPECT_FALSE(sweep.TryNext().has_value());  // the first value runs: nothing, without waiting
  // The second value is ready once its worker starts the third; the first still runs.
  released[1] = true;
  while (started.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(sweep.TryNext().has_value());
  released[0] = true;
  const std::optional<TValueResult> first = PollNext(sweep);
  ASSERT_TRUE(first);
  EXPECT_EQ(FirstStep(*first), 0);
  const std::optional<TValueResult> second = sweep.TryNext();  // ready already
  ASSERT_TRUE(second);
  EXPECT_EQ(FirstStep(*second), 1);
  EXPECT_FALSE(sweep.TryNext().has_value());
  // After a stop: the values running come cut short, in order; the one never started, never.
  while (started.load() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  sweep.RequestStop();
  for (const std::int64_t value : {2, 3}) {
    const std::optional<TValueResult> result = PollNext(sweep);
    ASSERT_TRUE(result);
    EXPECT_EQ(FirstStep(*result), value);
    EXPECT_TRUE(result->Stopped);
  }
  EXPECT_FALSE(sweep.TryNext().has_value());
  EXPECT_EQ(started.load(), 4);
}

/// Anything a value's run throws becomes that value's fault; the others go on.
TEST(ThreadedSweep, ExceptionsInAWorkerBecomeTheValuesFault) {
  TThreadedSweep sweep(3, 2, [](std::size_t value, std::stop_token stop) -> TValueResult {
    if (value == 0) throw std::bad_alloc();
    if (value == 1) throw std::runtime_error("no threads left");
    return Result(value, stop);
  });
  EXPECT_EQ(sweep.Next()->Fault, std::bad_alloc().what());
  EXPECT_EQ(sweep.Next()->Fault, "no threads left");
  EXPECT_EQ(sweep.Next()->Fault, "");
}

}  // namespace
}  // namespace swaylab
