// Times a default run in the main window (Qt's offscreen platform) against the same run
// headless, and the window's run with its measures against the same run without them, in one
// process, and prints the ratios of their medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "CountingObserver.h"
#include "RatioReporter.h"
#include "app/Form1.h"
#include "app/FormRunView.h"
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

/// The window's own run of the default fields (its view: drawing, readouts, progress bar and
/// rows), with or without the measures that Run feeds.
template <bool measured>
void WindowRun(benchmark::State& state) {
  swaylab::TForm1 form;
  form.show();
  QApplication::processEvents();
  swaylab::TSectionRowStore rows;
  const swaylab::TRunParameters params = swaylab::DefaultParameters();
  for (auto _ : state) {
    rows.Clear();
    swaylab::TRunMeasurer measurer(params);
    swaylab::TPendulumRun run(params,
                              {swaylab::TDriveThread::Automatic, swaylab::TSectionKind::Cosine,
                               measured ? &measurer : nullptr});
    swaylab::TFormRunView view(form.RunDisplay(), rows);
    view.Advance(run, {});
    view.Finish();
    if constexpr (measured) benchmark::DoNotOptimize(measurer.Result().Lambda1);
  }
}

void BM_WindowRunWithMeasures(benchmark::State& state) { WindowRun<true>(state); }
void BM_WindowRunWithoutMeasures(benchmark::State& state) { WindowRun<false>(state); }

BENCHMARK(BM_DefaultRunInWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_DefaultRunHeadless)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_WindowRunWithMeasures)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);
BENCHMARK(BM_WindowRunWithoutMeasures)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  // The window reads its settings from a folder of its own: the user's choices do not count.
  QTemporaryDir settings;
  for (const auto scope : {QSettings::UserScope, QSettings::SystemScope})
    QSettings::setPath(QSettings::NativeFormat, scope, settings.path());
  benchmark::Initialize(&argc, argv);
  swaylab::TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("default run in the window / headless", "BM_DefaultRunInWindow",
                      "BM_DefaultRunHeadless");
  reporter.PrintRatios("window run with measures / without", "BM_WindowRunWithMeasures",
                       "BM_WindowRunWithoutMeasures");
  benchmark::Shutdown();
  return 0;
}
