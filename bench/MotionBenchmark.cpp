// The cost of the motion window (Qt's offscreen platform): one frame at a speed, its steps and
// its pictures, as a share of one core at sixty frames a second; and the steps alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "motion/MotionTrack.h"
#include "motion/MotionWindow.h"
#include "platform/window/ProgramStart.h"

namespace {

/// The default field texts, as the main window opens with them, with a run long enough for
/// any number of frames.
class TDefaultFields final : public swaylab::TParameterSource {
 public:
  std::string ParameterText(swaylab::TParameterField field) const override {
    if (field == swaylab::TParameterField::TotalSteps) return "2000000000";
    return swaylab::DefaultFieldText(field);
  }
};

/// CPU time per frame as the percentage of one core that sixty frames a second take.
benchmark::Counter CoreShareAtSixtyFrames() {
  return benchmark::Counter(
      1.0 / 6000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// A frame at speed state.range(0) / 10: the steps due for 1/60 s, then the pendulum and the
/// plots painted as the screen would get them. The trail and the series are full from the
/// start (five drive periods made first).
void BM_MotionFrame(benchmark::State& state) {
  const TDefaultFields fields;
  swaylab::TMotionWindow window(fields);
  double now = 0;
  window.SetWallClock([&now] { return now; });
  window.Open();
  while (window.Speed() < static_cast<double>(state.range(0)) / 10) window.Faster();
  for (int i = 0; i < 5; ++i) window.StepPeriod();
  window.TogglePause();
  QApplication::processEvents();
  QWidget* pictures = window.centralWidget();
  QImage screen(pictures->size() * pictures->devicePixelRatio(),
                QImage::Format_ARGB32_Premultiplied);
  screen.setDevicePixelRatio(pictures->devicePixelRatio());
  for (auto _ : state) {
    now += 1.0 / 60;
    window.AdvanceFrame();
    pictures->render(&screen);
    benchmark::DoNotOptimize(screen.constBits());
  }
  state.counters["core_percent_at_60fps"] = CoreShareAtSixtyFrames();
  // Below 1 when a frame's steps did not fit its budget (the window then says so).
  state.counters["speed_reached_share"] =
      static_cast<double>(window.Track()->Run().StepsDone() - 5 * 94248) /
      (static_cast<double>(state.iterations()) * window.Speed() * 10000 / 60);
}

/// The steps of one frame at 1000x, without any picture.
void BM_MotionStepsOfAFrameAt1000x(benchmark::State& state) {
  swaylab::TMotionTrack track(swaylab::ReadRunParameters(TDefaultFields()));
  constexpr std::int64_t kSteps = 1000 * 10000 / 60;
  for (auto _ : state) benchmark::DoNotOptimize(track.Advance(kSteps).Steps);
  state.counters["core_percent_at_60fps"] = CoreShareAtSixtyFrames();
  state.SetItemsProcessed(state.iterations() * kSteps);
}

BENCHMARK(BM_MotionFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_MotionStepsOfAFrameAt1000x)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
