// Times what the measures cost a run: the loop of the default run (the stepper, the section
// clock and the section test, 20,000,001 steps) with and without the measures fed after every
// step, side by side in one process, with the one-thread stepper and with the stepper that
// takes the drive's cosines from a second thread. The tangent's work does not feed the step's
// chain (angle -> fsin -> angular velocity), so it can overlap with the fsin latency.
#include <benchmark/benchmark.h>

#include <type_traits>

#include "RatioReporter.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/X87Math.h"
#include "sim/PendulumStepper.h"
#include "sim/PixelMapping.h"
#include "sim/RingPendulumStepper.h"
#include "sim/RunMeasures.h"
#include "sim/SectionTest.h"

namespace {

using namespace swaylab;

const TRunParameters kDefault{1, 1, 0.6666666, 0, 2.0, 1.15, 20000000, 2000, 1, 1};

template <class Stepper>
Stepper MakeStepper() {
  if constexpr (std::is_same_v<Stepper, TRingPendulumStepper>)
    return Stepper(kDefault, StartState(kDefault), std::int64_t{kDefault.TotalSteps} + 1);
  else
    return Stepper(kDefault, StartState(kDefault));
}

/// The default run's loop without a view; with `measure`, the measures see every step and
/// every section step.
template <class Stepper, bool measure>
double RunLoop() {
  Stepper stepper = MakeStepper<Stepper>();
  const TPendulumState& state = stepper.State();
  TRunMeasurer measurer(kDefault);
  const TSectionTest section(kDefault);
  double sectionTime = 0, sum = 0;
  std::int64_t nextSectionTest = kDefault.SkippedSteps;
  for (std::int64_t i = 0; i <= kDefault.TotalSteps; ++i) {
    stepper.Step();
    if constexpr (measure) measurer.OnStep(state.Theta);
    sectionTime = StoreDouble(sectionTime + static_cast<long double>(StepSize));
    if (i < nextSectionTest) continue;
    if (!section.IsSectionStep(sectionTime)) {
      nextSectionTest = i + 1 + section.StepsCertainlyOff(sectionTime);
      continue;
    }
    const TPixelPosition pixel = MapToPixel(state.Theta, state.Omega, kDefault.VerticalScale);
    sum += pixel.PixelX;
    if constexpr (measure)
      measurer.OnSectionStep(
          {i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY},
          state.DrivePhase);
  }
  if constexpr (measure) sum += measurer.Result().Lambda1;
  return sum + state.Omega;
}

void BM_LoopWithoutMeasures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunLoop<TPendulumStepper, false>());
}

void BM_LoopWithMeasures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunLoop<TPendulumStepper, true>());
}

void BM_TwoThreadLoopWithoutMeasures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunLoop<TRingPendulumStepper, false>());
}

void BM_TwoThreadLoopWithMeasures(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(RunLoop<TRingPendulumStepper, true>());
}

/// The tangent alone, fed with a slowly turning angle: its own cost when nothing hides it.
void BM_TangentAlone(benchmark::State& state) {
  for (auto _ : state) {
    TLyapunovMeasure measure(kDefault);
    double theta = 1.0;
    for (std::int64_t i = 0; i <= kDefault.TotalSteps; ++i) {
      theta += 0.0001;
      measure.OnStep(theta);
    }
    benchmark::DoNotOptimize(measure.Result().Lambda1);
  }
}

BENCHMARK(BM_LoopWithoutMeasures)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_LoopWithMeasures)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_TwoThreadLoopWithoutMeasures)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3);
BENCHMARK(BM_TwoThreadLoopWithMeasures)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->Repetitions(3);
BENCHMARK(BM_TangentAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("one-thread loop with measures / without", "BM_LoopWithMeasures",
                       "BM_LoopWithoutMeasures");
  reporter.PrintRatios("two-thread loop with measures / without", "BM_TwoThreadLoopWithMeasures",
                       "BM_TwoThreadLoopWithoutMeasures");
  reporter.PrintRatio("tangent alone / loop without measures", "BM_TangentAlone",
                      "BM_LoopWithoutMeasures");
  benchmark::Shutdown();
  return 0;
}
