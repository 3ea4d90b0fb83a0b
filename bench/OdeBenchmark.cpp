// The equation's engine per drive period against its floors and its peers, on one core:
//   - its lanes (the best path, and AVX2), with and without the measures, and one value alone;
//   - a bare loop of the same vector sines per lane-step, the sine unit's floor for RK4;
//   - Boost.Odeint's runge_kutta4 with std::sin, one value at a time, at the same steps;
//   - the map, per drive period (94,248 of its steps).
#include <benchmark/benchmark.h>
#include <sched.h>

#include <array>
#include <boost/numeric/odeint.hpp>
#include <cmath>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SineFloor.h"
#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "ode/VectorPath.h"
#include "runtime/FloatEnvironment.h"
#include "sim/RunPendulum.h"

namespace {

using namespace swaylab;

constexpr double kDrive = 0.6666666;
constexpr int kLanes = 64;
constexpr int kLanePeriods = 200;  // drive periods of each of the lanes
constexpr int kAlonePeriods = 100;
constexpr int kBoostValues = 4;
constexpr int kBoostPeriods = 100;
constexpr int kMapPeriods = 2;

// acos(-1) is pi, so a period is about 9.42478 units of time.
const double kDrivePeriod = 2 * std::acos(-1.0) / kDrive;

// The cast drops the fraction, so a run can fall short of its periods by less than one map step.
// 200 periods give about 18.8 million steps, well inside 32 bits.
std::int32_t StepsOf(int periods) {
  return static_cast<std::int32_t>(periods * kDrivePeriod / StepSize);
}

std::vector<TOdeRun> Runs(int count, int periods, bool measure) {
  std::vector<TOdeRun> runs;
  for (int i = 0; i < count; ++i) {
    // Evaluated left to right in double, so i / count is never an integer division. 64 lanes run
    // from 1.0 to 1.4921875 in steps of 0.0078125; a single run gets 1.0.
    const double amplitude = 1.0 + 0.5 * i / count;
    runs.push_back({{1, 1, kDrive, 0, 2, amplitude, StepsOf(periods), 0, 1, 1}, nullptr, measure});
  }
  return runs;
}

void BM_OdeLanes(benchmark::State& state, int steps, bool measure, bool avx2) {
  // The forced path holds beyond this call, so it is lifted after the loop; otherwise benchmarks
  // run later would stay on AVX2.
  if (avx2) ForceVectorPath(TVectorPath::Avx2);
  const std::vector<TOdeRun> runs = Runs(kLanes, kLanePeriods, measure);
  for (auto _ : state) benchmark::DoNotOptimize(RunOdeGroup(runs, steps));
  ForceVectorPath(std::nullopt);
}

// A group of one run leaves the other lanes without work, which shows what a value costs when it
// shares its vectors with none.
void BM_OdeAlone(benchmark::State& state, int steps) {
  const std::vector<TOdeRun> runs = Runs(1, kAlonePeriods, false);
  for (auto _ : state) benchmark::DoNotOptimize(RunOdeGroup(runs, steps));
}

void BM_SineFloor(benchmark::State& state, int steps, bool avx2) {
  // Follows the path the lanes take, so that each lane benchmark is set against a floor of the
  // same vector width.
  const bool wide = !avx2 && ActiveVectorPath() == TVectorPath::Avx512;
  // Matches the steps of BM_OdeLanes: 200 periods at 600 steps are 120,000.
  const std::int64_t laneSteps = std::int64_t{kLanePeriods} * steps;
  for (auto _ : state)
    benchmark::DoNotOptimize(wide ? SineFloorAvx512(kLanes, laneSteps)
                                  : SineFloorAvx2(kLanes, laneSteps));
}

void BM_BoostRk4(benchmark::State& state, int steps) {
  using TState = std::array<double, 2>;
  // The step is a fraction of the drive period, as for the lanes: at 600 steps h is about 0.0157.
  // q and the amplitude rule below repeat those of Runs() and must change with them.
  const double q = 2, h = kDrivePeriod / steps;
  for (auto _ : state) {
    for (int v = 0; v < kBoostValues; ++v) {
      const double amplitude = 1.0 + 0.5 * v / kBoostValues;
      auto pendulum = [&](const TState& x, TState& dxdt, double t) {
        dxdt[0] = x[1];
        // RK4 evaluates this four times a step, so each step costs four sines and four cosines
        // from the standard library.
        dxdt[1] = -x[1] / q - std::sin(x[0]) + amplitude * std::cos(kDrive * t);
      };
      boost::numeric::odeint::runge_kutta4<TState> stepper;
      TState x{1, 1};
      double t = 0;
      // do_step updates x in place but takes t by value, so the loop advances the time itself. At
      // 600 steps a value takes 60,000 steps.
      for (int i = 0; i < kBoostPeriods * steps; ++i, t += h) stepper.do_step(pendulum, x, t, h);
      benchmark::DoNotOptimize(x);
    }
  }
}

void BM_Map(benchmark::State& state) {
  const TRunParameters params{1, 1, kDrive, 0, 2, 1.15, StepsOf(kMapPeriods), 0, 1, 1};
  struct TNothing : TRunObserver {
    void OnSectionStep(const TSectionStep&) override {}
  } nothing;
  // Without a drive thread all the work stays on the calling thread, whose CPU time is the one
  // measured here.
  for (auto _ : state) RunPendulum(params, nothing, {}, {.DriveThread = TDriveThread::Never});
}

}  // namespace

int main(int argc, char** argv) {
  InitFloatEnvironment();
  // One processor: the CPU time of one core.
  cpu_set_t one;
  CPU_ZERO(&one);
  // Pins the process to the processor it is already on; threads started later inherit the mask.
  CPU_SET(sched_getcpu(), &one);
  sched_setaffinity(0, sizeof one, &one);
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Placed before the caller's own arguments, so that the same flag given on the command line is
  // parsed later and wins. The array must be writable and outlive Initialize, since args holds
  // plain pointers to it.
  args.insert(args.begin() + 1, interleave);
  int argCount = static_cast<int>(args.size());
  benchmark::Initialize(&argCount, args.data());
  const auto repeat = [](benchmark::internal::Benchmark* b) {
    // One iteration is enough because each does a fixed, long piece of work; the seven repetitions
    // are what interleaving can shuffle, spreading slow drifts of the machine over all the
    // benchmarks.
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
  };
  // Read before any benchmark forces a path. Without AVX-512 the plain lanes are not compared with
  // a separate AVX2 variant, so those names are neither registered nor printed.
  const bool avx512 = ActiveVectorPath() == TVectorPath::Avx512;
  for (int steps : {200, kDefaultStepsPerPeriod}) {
    const std::string n = std::to_string(steps);
    repeat(benchmark::RegisterBenchmark(("BM_OdeLanes/" + n).c_str(), BM_OdeLanes, steps, false,
                                        false));
    repeat(benchmark::RegisterBenchmark(("BM_SineFloor/" + n).c_str(), BM_SineFloor, steps, false));
    if (avx512) {
      repeat(benchmark::RegisterBenchmark(("BM_OdeLanesAvx2/" + n).c_str(), BM_OdeLanes, steps,
                                          false, true));
      repeat(benchmark::RegisterBenchmark(("BM_SineFloorAvx2/" + n).c_str(), BM_SineFloor, steps,
                                          true));
    }
    repeat(benchmark::RegisterBenchmark(("BM_BoostRk4/" + n).c_str(), BM_BoostRk4, steps));
  }
  repeat(benchmark::RegisterBenchmark("BM_OdeLanesMeasured/600", BM_OdeLanes,
                                      kDefaultStepsPerPeriod, true, false));
  repeat(benchmark::RegisterBenchmark("BM_OdeAlone/600", BM_OdeAlone, kDefaultStepsPerPeriod));
  repeat(benchmark::RegisterBenchmark("BM_Map", BM_Map));
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The workloads differ in size, so the CPU times are compared per period: 64 * 200 = 12,800 for
  // the lanes, 4 * 100 = 400 for Boost.
  const double lanePeriods = double{kLanes} * kLanePeriods,
               boostPeriods = double{kBoostValues} * kBoostPeriods;
  std::printf("vector path: %s\n", std::string(VectorPathName(ActiveVectorPath())).c_str());
  // These texts must spell the step counts registered above, kDefaultStepsPerPeriod included,
  // because results are looked up by name.
  for (const std::string n : {"200", "600"}) {
    reporter.PrintCpuRatioPer(
        ("Boost.Odeint RK4 / lanes, per drive period at " + n + " steps").c_str(),
        "BM_BoostRk4/" + n, boostPeriods, "BM_OdeLanes/" + n, lanePeriods);
    reporter.PrintCpuRatioPer(("lanes / bare sine loop at " + n + " steps").c_str(),
                              "BM_OdeLanes/" + n, lanePeriods, "BM_SineFloor/" + n, lanePeriods);
    if (avx512) {
      reporter.PrintCpuRatioPer(
          ("Boost.Odeint RK4 / AVX2 lanes, per drive period at " + n + " steps").c_str(),
          "BM_BoostRk4/" + n, boostPeriods, "BM_OdeLanesAvx2/" + n, lanePeriods);
      reporter.PrintCpuRatioPer(("AVX2 lanes / AVX2 bare sine loop at " + n + " steps").c_str(),
                                "BM_OdeLanesAvx2/" + n, lanePeriods, "BM_SineFloorAvx2/" + n,
                                lanePeriods);
    }
  }
  // The map ran only 2 periods, so its own count is the divisor on its side.
  reporter.PrintCpuRatioPer("the map / lanes, per drive period at 600 steps", "BM_Map", kMapPeriods,
                            "BM_OdeLanes/600", lanePeriods);
  reporter.PrintCpuRatioPer("lanes measured / lanes at 600 steps", "BM_OdeLanesMeasured/600",
                            lanePeriods, "BM_OdeLanes/600", lanePeriods);
  reporter.PrintCpuRatioPer("one value alone / lanes at 600 steps", "BM_OdeAlone/600",
                            kAlonePeriods, "BM_OdeLanes/600", lanePeriods);
  return 0;
}
