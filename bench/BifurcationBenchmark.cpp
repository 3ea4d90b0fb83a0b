// The bifurcation window's sweep (Qt's offscreen platform, drawing its columns as they come)
// against swaylab-sweep's with the same settings, on the same processors; and the engine alone
// with the measures that the window computes for its lambda1 strip. Times are the real time;
// the CPU time is the whole process's, every thread's. Then the time that Stop takes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SweepToolRun.h"
#include "bifurcation/BifurcationWindow.h"
#include "bifurcation/DiagramComputation.h"
#include "bifurcation/SettingsPanel.h"
#include "platform/window/ProgramStart.h"
#include "runtime/Processors.h"
#include "sweep/ThreadedSweep.h"

namespace {

using swaylab::TParameterField;

/// 64 amplitudes from 1.0 to 1.5, 1,000,000 steps each, every other field at its default: two
/// groups of 16 values for each of two threads.
swaylab::TDiagramSettings Settings() {
  swaylab::TDiagramSettings settings;
  settings.From = "1.0";
  settings.To = "1.5";
  settings.Count = 64;
  settings.Texts = swaylab::DefaultFieldTexts();
  settings.Texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "1000000";
  return settings;
}

void BM_WindowSweep(benchmark::State& state) {
  swaylab::TMainWindowLink link;
  link.FieldText = [](TParameterField field) { return Settings().Texts[static_cast<int>(field)]; };
  link.SetFieldText = [](TParameterField, const std::string&) {};
  link.RunAndRaise = [] {};
  swaylab::TBifurcationWindow window(link);
  window.Open();
  const swaylab::TDiagramSettings settings = Settings();
  window.Panel()->SetSettings(settings);
  QApplication::processEvents();
  // The event loop as the program runs it: idle between the window's own timer ticks.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!window.IsComputing()) loop.quit();
  });
  poll.start(33);
  for (auto _ : state) {
    window.Compute();
    loop.exec();
    window.Tick();
  }
}

/// swaylab-sweep with the window's settings, its rows to /dev/null; with `--measures` to a
/// temporary file (the window always computes them, for its strip) when the argument is 1.
void BM_SweepTool(benchmark::State& state) {
  std::vector<std::string> arguments = swaylab::DiagramArguments(Settings());
  arguments.push_back("--threads");
  arguments.push_back(std::to_string(swaylab::UsableProcessorCount()));
  const std::filesystem::path measures =
      std::filesystem::temp_directory_path() / "swaylab-bench-measures.csv";
  if (state.range(0) == 1) {
    arguments.push_back("--measures");
    arguments.push_back(measures.string());
  }
  for (auto _ : state) swaylab::RunSweepToolQuietly(arguments);
  std::filesystem::remove(measures);
}

/// The engine's values with their measures, results taken in order and dropped.
void BM_EngineWithMeasures(benchmark::State& state) {
  const swaylab::TCheckedSweep values(Settings());
  for (auto _ : state) {
    const auto engine = swaylab::StartDiagramEngine(values, false, swaylab::UsableProcessorCount());
    for (int k = 0; k < values.Count(); ++k) benchmark::DoNotOptimize(engine->Next());
  }
}

/// From Stop (Esc) to every thread of the computation ended, with both workers deep in values
/// of 200,000,000 steps.
void BM_StopLatency(benchmark::State& state) {
  swaylab::TDiagramSettings settings = Settings();
  settings.Texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "200000000";
  for (auto _ : state) {
    swaylab::TDiagramComputation computation(
        std::make_unique<swaylab::TDiagramResults>(settings, 1024));
    QThread::msleep(300);
    const auto started = std::chrono::steady_clock::now();
    computation.Stop();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
}

BENCHMARK(BM_WindowSweep)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(3);
BENCHMARK(BM_SweepTool)
    ->ArgName("measures")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(3);
BENCHMARK(BM_EngineWithMeasures)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(3);
BENCHMARK(BM_StopLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios("swaylab-sweep / the window's sweep", "BM_SweepTool/measures:0",
                       "BM_WindowSweep");
  reporter.PrintRatios("swaylab-sweep --measures / the window's sweep", "BM_SweepTool/measures:1",
                       "BM_WindowSweep");
  reporter.PrintRatios("the engine with measures / the window's sweep", "BM_EngineWithMeasures",
                       "BM_WindowSweep");
  benchmark::Shutdown();
  return 0;
}
