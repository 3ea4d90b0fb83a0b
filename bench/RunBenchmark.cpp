// Times the default run against the floors of its two parts, side by side in one process:
// - the chain: angle -> fsin -> angular velocity -> angle, one dependent fsin per step;
// - the drive: the phase's running sum and one fcos per step;
// - the bare loop of one dependent fsin and one fcos per step, both on one core.
// The run takes the drive's cosines from a second thread when it may; its one-thread loop is
// timed too.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "CountingObserver.h"
#include "RatioReporter.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/X87Math.h"
#include "sim/RunPendulum.h"

namespace {

constexpr long kDefaultSteps = 20000001;  // TotalSteps + 1
constexpr long double h = 0.0001;

void BM_DefaultRun(benchmark::State& state) {
  for (auto _ : state) {
    swaylab::TCountingObserver observer;
    swaylab::RunPendulum(swaylab::DefaultParameters(), observer);
    benchmark::DoNotOptimize(observer.SectionSteps);
  }
}

void BM_DefaultRunOneThread(benchmark::State& state) {
  for (auto _ : state) {
    swaylab::TCountingObserver observer;
    swaylab::RunPendulum(swaylab::DefaultParameters(), observer, {},
                         {.DriveThread = swaylab::TDriveThread::Never});
    benchmark::DoNotOptimize(observer.SectionSteps);
  }
}

/// The default run as `swaylab-section --measures` makes it: the tangent vectors ride along.
void BM_DefaultRunMeasured(benchmark::State& state) {
  for (auto _ : state) {
    swaylab::TCountingObserver observer;
    const swaylab::TRunParameters params = swaylab::DefaultParameters();
    swaylab::TRunMeasurer measurer(params);
    swaylab::RunPendulum(params, observer, {}, {.Measurer = &measurer});
    benchmark::DoNotOptimize(measurer.Result());
  }
}

/// The stepper's dependent chain with a constant drive: what no second thread can shorten.
void BM_SineChain(benchmark::State& state) {
  for (auto _ : state) {
    double theta = 1.0, omega = 1.00001;
    const long double damping = h / 2.0L, force = 0.5L * h;
    for (long i = 0; i < kDefaultSteps; ++i) {
      const long double omegaOld = omega;
      theta = static_cast<double>(theta + h * omegaOld);
      const long double partial = (omegaOld - damping * omegaOld) - swaylab::SinInRange(theta) * h;
      omega = static_cast<double>(force + partial);
    }
    benchmark::DoNotOptimize(theta);
    benchmark::DoNotOptimize(omega);
  }
}

/// The drive alone: the phase's running sum and its fcos.
void BM_CosineOnly(benchmark::State& state) {
  for (auto _ : state) {
    double phase = 0;
    long double sum = 0;
    const long double advance = h * 0.6666666L;
    for (long i = 0; i < kDefaultSteps; ++i) {
      phase = static_cast<double>(phase + advance);
      sum += swaylab::CosInRange(phase);
    }
    benchmark::DoNotOptimize(sum);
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

BENCHMARK(BM_DefaultRun)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_DefaultRunMeasured)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_DefaultRunOneThread)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_SineChain)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_CosineOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_BareTrigLoop)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("default run / fsin chain", "BM_DefaultRun", "BM_SineChain");
  reporter.PrintRatio("default run with measures / without", "BM_DefaultRunMeasured",
                      "BM_DefaultRun");
  reporter.PrintCpuRatio("default run with measures / without, CPU time", "BM_DefaultRunMeasured",
                         "BM_DefaultRun");
  reporter.PrintRatio("default run / fcos-only loop", "BM_DefaultRun", "BM_CosineOnly");
  reporter.PrintRatio("default run / its one-thread loop", "BM_DefaultRun",
                      "BM_DefaultRunOneThread");
  reporter.PrintRatio("one-thread loop / bare fsin+fcos loop", "BM_DefaultRunOneThread",
                      "BM_BareTrigLoop");
  benchmark::Shutdown();
  return 0;
}
