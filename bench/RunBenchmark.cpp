// Times the default run headless against a bare loop of the two x87 instructions that every
// step needs (a dependent fsin and an fcos), over the same number of steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "HeadlessRunView.h"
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

/// Collects the times of each benchmark's repetitions so that the ratio of their medians can
/// be printed.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) {
    auto& values = times[name];
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
  std::map<std::string, std::vector<double>> times;
};

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double run = reporter.Median("BM_DefaultRunHeadless");
  const double bare = reporter.Median("BM_BareTrigLoop");
  if (run > 0 && bare > 0)
    std::printf("ratio: default run headless / bare fsin+fcos loop = %.3f\n", run / bare);
  benchmark::Shutdown();
  return 0;
}
