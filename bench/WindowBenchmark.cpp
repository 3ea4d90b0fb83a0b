// Times a default run in the main window (Qt's offscreen platform) against the same run
// headless, in one process, and prints the ratio of their medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

#include "CountingObserver.h"
#include "RatioReporter.h"
#include "app/Form1.h"
#include "platform/window/ProgramStart.h"
#include "sim/RunPendulum.h"

namespace {

void BM_DefaultRunInWindow(benchmark::State& state) {
  swaylab::TForm1 form;
  form.show();
  QApplication::processEvents();
  for (auto _ : state) form.Button3Click();
}

void BM_DefaultRunHeadless(benchmark::State& state) {
  for (auto _ : state) {
    swaylab::TCountingObserver observer;
    swaylab::RunPendulum(swaylab::DefaultParameters(), observer);
    benchmark::DoNotOptimize(observer.SectionSteps);
  }
}

BENCHMARK(BM_DefaultRunInWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_DefaultRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("default run in the window / headless", "BM_DefaultRunInWindow",
                      "BM_DefaultRunHeadless");
  benchmark::Shutdown();
  return 0;
}
