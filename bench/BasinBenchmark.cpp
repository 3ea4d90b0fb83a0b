// The basins' driver against the engine's sweep throughput, on one core: a 200 x 200 Wada
// basin on one thread, its cost per start-period (one start advanced one drive period, with its
// settling test and refills) against RunOdeGroup's cost per lane-period (64 lanes of 200 drive
// periods each, the engine's sweep).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "RatioReporter.h"
#include "basins/BasinComputation.h"
#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "ode/VectorPath.h"
#include "runtime/FloatEnvironment.h"

namespace {

using namespace swaylab;

constexpr int kCells = 200;
constexpr int kLanes = 64;
constexpr int kLanePeriods = 200;

TBasinSettings Wada() {
  TBasinSettings s;
  s.Parameters.DriveFrequency = 1;
  s.Parameters.QualityFactor = 5;
  s.Parameters.ForceAmplitude = 1.66;
  s.Cells = kCells;
  return s;
}

void BM_WadaBasin(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComputeBasin(Wada(), 1));
}

void BM_OdeLanes(benchmark::State& state) {
  const double periodSeconds = 2 * std::acos(-1.0);
  std::vector<TOdeRun> runs;
  for (int i = 0; i < kLanes; ++i)
    runs.push_back({{1.0 * i / kLanes, 0, 1, 0, 5, 1.66,
                     static_cast<std::int32_t>(kLanePeriods * periodSeconds / StepSize), 0, 1, 1},
                    nullptr,
                    false});
  for (auto _ : state) benchmark::DoNotOptimize(RunOdeGroup(runs, kDefaultStepsPerPeriod));
}

}  // namespace

int main(int argc, char** argv) {
  InitFloatEnvironment();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  benchmark::Initialize(&argc, argv);
  // The basin's periods do not depend on the run: count them once.
  const TBasin basin = ComputeBasin(Wada(), 1);
  const auto repeat = [](benchmark::internal::Benchmark* b) {
    // The basin runs its one thread beside the caller's: the process's CPU time counts it.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime();
  };
  repeat(benchmark::RegisterBenchmark("BM_WadaBasin/200", BM_WadaBasin));
  repeat(benchmark::RegisterBenchmark("BM_OdeLanes/600", BM_OdeLanes));
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double starts = double{kCells} * kCells;
  std::printf("vector path: %s\n", std::string(VectorPathName(ActiveVectorPath())).c_str());
  std::printf("mean drive periods per start: %.2f (%lld unresolved of %.0f)\n",
              static_cast<double>(basin.Periods) / starts, static_cast<long long>(basin.Unresolved),
              starts);
  reporter.PrintCpuRatioPer("basin per start-period / RunOdeGroup per lane-period",
                            "BM_WadaBasin/200", static_cast<double>(basin.Periods),
                            "BM_OdeLanes/600", double{kLanes} * kLanePeriods);
  benchmark::Shutdown();
}
