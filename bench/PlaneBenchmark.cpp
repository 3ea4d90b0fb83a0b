// Times a parameter plane on the equation (measures only, no rows) against a sweep of as many
// values with measures and rows, on every processor, and extrapolates a 512 × 512 plane of 100
// measured drive periods after 100 transient ones.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SweepToolRun.h"
#include "runtime/FloatEnvironment.h"

namespace {

// 200 drive periods at ωD = 2/3 (94,248 steps of 0.0001 s each), the first 100 not measured.
const std::vector<std::string> kRuns = {"--engine", "ode",      "--quality", "2",
                                        "--steps",  "18849600", "--skip",    "9424800"};
constexpr int kAcross = 32, kUp = 16;
constexpr double kPointPeriods = kAcross * kUp * 200.0;

void RunTool(std::vector<std::string> args) {
  args.insert(args.end(), kRuns.begin(), kRuns.end());
  swaylab::RunSweepToolQuietly(args);
}

void BM_Plane(benchmark::State& state) {
  for (auto _ : state)
    RunTool({"--vary", "amplitude", "--from", "0.9", "--to", "1.5", "--count",
             std::to_string(kAcross), "--vary2", "frequency", "--from2", "0.6", "--to2", "0.7",
             "--count2", std::to_string(kUp), "--measures", "/dev/null"});
  state.counters["point_periods_per_s"] =
      benchmark::Counter(kPointPeriods, benchmark::Counter::kIsIterationInvariantRate);
}

// The same number of runs as one sweep, all at one frequency, with their measures.
void BM_SweepWithMeasures(benchmark::State& state) {
  for (auto _ : state)
    RunTool({"--vary", "amplitude", "--from", "0.9", "--to", "1.5", "--count",
             std::to_string(kAcross * kUp), "--measures", "/dev/null", "--output", "/dev/null"});
  state.counters["point_periods_per_s"] =
      benchmark::Counter(kPointPeriods, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_Plane)->Unit(benchmark::kSecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_SweepWithMeasures)->Unit(benchmark::kSecond)->UseRealTime()->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("plane over sweep with measures, per point-period", "BM_Plane",
                      "BM_SweepWithMeasures");
  if (const double seconds = reporter.MedianRealTime("BM_Plane"); seconds > 0)
    std::printf("extrapolated: a 512 x 512 plane of 200 periods takes %.1f minutes\n",
                seconds / kPointPeriods * 512.0 * 512.0 * 200.0 / 60.0);
  benchmark::Shutdown();
  return 0;
}
