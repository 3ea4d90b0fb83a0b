// Times a sweep of K values on one thread and on every processor, and prints the speed-up.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SweepToolRun.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/Processors.h"

namespace {

// Both benchmarks pass through here, so their sweeps differ in the thread count alone.
void RunSweep(int threads) {
  swaylab::RunSweepToolQuietly({"--vary", "amplitude", "--from", "1.0", "--to", "1.5", "--count",
                                "8", "--steps", "2000000", "--threads", std::to_string(threads)});
}

void BM_SweepOneThread(benchmark::State& state) {
  for (auto _ : state) RunSweep(1);
}

void BM_SweepAllThreads(benchmark::State& state) {
  for (auto _ : state) RunSweep(swaylab::UsableProcessorCount());
}

// Real time, because the CPU time of the benchmark's own thread would leave out work done on other
// threads.
BENCHMARK(BM_SweepOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_SweepAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter has times only after the run above, under these exact function names; if a filter
  // leaves one out, no ratio is printed. One thread is the numerator: medians of 800 ms and 200 ms
  // print 4.000.
  reporter.PrintRatio("sweep speed-up, all threads over one (one thread / all threads)",
                      "BM_SweepOneThread", "BM_SweepAllThreads");
  benchmark::Shutdown();
  return 0;
}
