// Times a sweep of 8 amplitudes of 1,500,000 steps advanced in groups of 1, 2, 4, 8 and 16 runs
// on one thread pinned to one core, against the floor on the same core: a loop whose only chain
// is the drive's phase sum, stored to double at every step, with one fsin of each phase. Each
// reports the time per chain-step (one step of one run) and its ratio to the floor; the group of
// 16 also with every run's measures, and against the bare lockstep loop: the same 16 chains
// sharing one drive cosine, their arithmetic alone, without a test of any kind. Then the sweep
// tool on every processor against today's sweep on one thread: one value after another, each
// by RunValue on its own.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SweepToolRun.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/X87Math.h"
#include "sim/PendulumStepper.h"
#include "sim/RunGroup.h"
#include "sweep/SweepValues.h"

namespace {

using swaylab::TParameterField;

constexpr int kValues = 8;
constexpr long kStepsPerValue = 1500000;
constexpr double kChainSteps = kValues * (kStepsPerValue + 1.0);  // steps 0 .. TotalSteps
const int kWidths[] = {1, 2, 4, 8, 16};

/// Runs this thread on one processor (the last it may use), or on all it may use.
cpu_set_t gAllProcessors;
void PinToOneProcessor() {
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
    if (CPU_ISSET(cpu, &gAllProcessors)) {
      CPU_SET(cpu, &one);
      break;
    }
  sched_setaffinity(0, sizeof one, &one);
}
void UnpinProcessors() { sched_setaffinity(0, sizeof gAllProcessors, &gAllProcessors); }

void ReportChainSteps(benchmark::State& state, double chainSteps) {
  state.counters["per_chain_step"] = benchmark::Counter(
      chainSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The floor: the phase sum, rounded to double at every step, and one fsin of each phase.
void BM_Floor(benchmark::State& state) {
  PinToOneProcessor();
  const swaylab::TX87ControlScope controlWord;
  constexpr long double h = swaylab::StepSize;
  const long double advance = h * 0.6666666;
  for (auto _ : state) {
    double phase = 0;
    long double sum = 0;
    for (long i = 0; i < static_cast<long>(kChainSteps); ++i) {
      phase = static_cast<double>(phase + advance);
      sum += swaylab::SinInRange(phase);
    }
    benchmark::DoNotOptimize(sum);
  }
  ReportChainSteps(state, kChainSteps);
}

/// The amplitudes 1.0 to 1.5 of the default run: `count` values of `steps` steps each.
std::vector<swaylab::TRunParameters> AmplitudeSweep(int count, long steps) {
  swaylab::TRunParameters base = swaylab::ReadRunParameters(swaylab::DefaultFieldTexts());
  base.TotalSteps = static_cast<std::int32_t>(steps);
  std::vector<swaylab::TRunParameters> values(count, base);
  for (int k = 0; k < count; ++k) values[k].ForceAmplitude = 1.0 + k * 0.5 / (count - 1);
  return values;
}

class TCountingObserver final : public swaylab::TRunObserver {
 public:
  void OnSectionStep(const swaylab::TSectionStep&) override { ++Rows; }
  long Rows = 0;
};

/// The bare lockstep loop: 16 runs of the sweep below advanced together with the arithmetic of
/// their step and one shared drive cosine, and nothing else: no fault test, section or progress.
/// What the x87 unit needs for the chains themselves, the engine's own floor.
void BM_BareLockstep16(benchmark::State& state) {
  PinToOneProcessor();
  constexpr int kWidth = 16;
  constexpr long double h = swaylab::StepSize;
  const long steps = (kValues * (kStepsPerValue + 1)) / kWidth - 1;
  const auto values = AmplitudeSweep(kWidth, steps);
  const swaylab::TX87ControlScope controlWord;
  for (auto _ : state) {
    std::vector<swaylab::TStepConstants> constants;
    std::vector<swaylab::TPendulumState> states;
    for (const swaylab::TRunParameters& params : values) {
      constants.emplace_back(params);
      states.push_back(swaylab::StartState(params));
    }
    double phase = 0;
    for (long i = 0; i <= steps; ++i) {
      phase = static_cast<double>(phase + constants[0].PhaseAdvance);
      const long double cosine = swaylab::CosInRange(phase);
      for (int j = 0; j < kWidth; ++j) {
        swaylab::TPendulumState& s = states[static_cast<std::size_t>(j)];
        const long double omegaOld = s.Omega;
        s.Theta = static_cast<double>(s.Theta + h * omegaOld);
        s.Omega =
            swaylab::FastOmega(constants[static_cast<std::size_t>(j)], omegaOld, s.Theta, cosine);
      }
    }
    benchmark::DoNotOptimize(states.data());
  }
  ReportChainSteps(state, kWidth * (steps + 1.0));
}

/// The sweep in groups of `width` runs; with 16, 16 values of half the steps (the same
/// chain-steps), so that one group holds them all.
void BM_Group(benchmark::State& state, int width, bool measure) {
  PinToOneProcessor();
  const int count = width > kValues ? width : kValues;
  const long steps = (kValues * (kStepsPerValue + 1)) / count - 1;
  const auto values = AmplitudeSweep(count, steps);
  for (auto _ : state) {
    TCountingObserver observer;
    std::vector<std::optional<swaylab::TRunMeasurer>> measurers(values.size());
    std::vector<swaylab::TGroupRun> runs;
    for (std::size_t v = 0; v < values.size(); ++v) {
      if (measure) measurers[v].emplace(values[v]);
      runs.push_back({values[v], &observer, measure ? &*measurers[v] : nullptr});
    }
    for (std::size_t first = 0; first < runs.size(); first += width)
      benchmark::DoNotOptimize(swaylab::RunGroup(
          std::span(runs).subspan(first, std::min<std::size_t>(width, runs.size() - first))));
    benchmark::DoNotOptimize(observer.Rows);
  }
  ReportChainSteps(state, count * (steps + 1.0));
}

/// Today's sweep on one thread: each value alone, by RunValue.
void BM_SweepOneByOne(benchmark::State& state) {
  PinToOneProcessor();
  swaylab::TFieldTexts base = swaylab::DefaultFieldTexts();
  base[static_cast<std::size_t>(TParameterField::TotalSteps)] = std::to_string(kStepsPerValue);
  const swaylab::TSweepRange range("1.0", "1.5", kValues, false);
  for (auto _ : state) {
    for (int k = 0; k < kValues; ++k) {
      swaylab::TFieldTexts texts = base;
      texts[static_cast<std::size_t>(TParameterField::ForceAmplitude)] = range.Text(k);
      benchmark::DoNotOptimize(swaylab::RunValue(texts, {}));
    }
  }
  ReportChainSteps(state, kChainSteps);
}

/// swaylab-sweep with its default width and threads, on every processor.
void BM_SweepToolAllProcessors(benchmark::State& state) {
  UnpinProcessors();
  const std::string steps = std::to_string(kStepsPerValue);
  for (auto _ : state)
    swaylab::RunSweepToolQuietly(
        {"--vary", "amplitude", "--from", "1.0", "--to", "1.5", "--count", "8", "--steps", steps});
  ReportChainSteps(state, kChainSteps);
}

}  // namespace

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  sched_getaffinity(0, sizeof gAllProcessors, &gAllProcessors);
  // The repetitions of all the benchmarks in a random order, so that a change in the machine's
  // other load touches each of them alike (unless told otherwise).
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int argCount = static_cast<int>(args.size());
  benchmark::Initialize(&argCount, args.data());
  // One thread on one processor: the ratios take the CPU time. Every processor: the real time.
  const auto onOneCore = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
  };
  onOneCore(benchmark::RegisterBenchmark("BM_Floor", BM_Floor));
  for (const int width : kWidths)
    onOneCore(benchmark::RegisterBenchmark(("BM_GroupWidth" + std::to_string(width)).c_str(),
                                           BM_Group, width, false));
  onOneCore(benchmark::RegisterBenchmark("BM_GroupWidth16Measured", BM_Group, 16, true));
  onOneCore(benchmark::RegisterBenchmark("BM_BareLockstep16", BM_BareLockstep16));
  onOneCore(benchmark::RegisterBenchmark("BM_SweepOneByOne", BM_SweepOneByOne));
  benchmark::RegisterBenchmark("BM_SweepToolAllProcessors", BM_SweepToolAllProcessors)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(5);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const int width : kWidths) {
    const std::string name = "BM_GroupWidth" + std::to_string(width);
    reporter.PrintCpuRatio(("width " + std::to_string(width) + " / floor").c_str(), name,
                           "BM_Floor");
  }
  reporter.PrintCpuRatio("bare lockstep loop of 16 / floor", "BM_BareLockstep16", "BM_Floor");
  reporter.PrintCpuRatio("width 16 / bare lockstep loop of 16", "BM_GroupWidth16",
                         "BM_BareLockstep16");
  reporter.PrintCpuRatio("width 16 with measures / without", "BM_GroupWidth16Measured",
                         "BM_GroupWidth16");
  reporter.PrintCpuRatio("one by one (today's one thread) / floor", "BM_SweepOneByOne", "BM_Floor");
  reporter.PrintRatio("sweep speed-up: today's one thread / swaylab-sweep on every processor",
                      "BM_SweepOneByOne", "BM_SweepToolAllProcessors");
  benchmark::Shutdown();
  return 0;
}
