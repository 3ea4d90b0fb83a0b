// Times the default run headless against a bare loop of the two x87 instructions that every
// step needs (a dependent fsin and an fcos), over the same number of steps.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "HeadlessRunView.h"
#include "RatioReporter.h"
#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/X87Math.h"
#include "sim/RunSimulation.h"

namespace {

constexpr long kDefaultSteps = 20000001;  // TotalSteps + 1

void BM_DefaultRunHeadless(benchmark::State& state) {
  for (auto _ : state) {
    swaylab::TCountingRunView view;
    swaylab::RunSimulation(view);
    benchmark::DoNotOptimize(view.SectionSteps);
  }
}

void BM_BareTrigLoop(benchmark::State& state) {
  for (auto _ : state) {
    long double angle = 1.0L;
    long double phase = 0.0L;
    long double forcing = 0.0L;
    for (long i = 0; i < kDefaultSteps; ++i) {
      phase += 0.0000666L;
      forcing += swaylab::Cos(phase);
      angle = angle + swaylab::Sin(angle) * 0.0001L;  // the next sine waits for this one
    }
    benchmark::DoNotOptimize(angle);
    benchmark::DoNotOptimize(forcing);
  }
}

BENCHMARK(BM_DefaultRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_BareTrigLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("default run headless / bare fsin+fcos loop", "BM_DefaultRunHeadless",
                      "BM_BareTrigLoop");
  benchmark::Shutdown();
  return 0;
}
