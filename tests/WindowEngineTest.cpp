// The "Engine" item of the plot's menu: the map's classic run or the pendulum's equation, kept
// between starts, and what a run of the equation draws, keeps and says.
#include <gtest/gtest.h>

#include <QSettings>
#include <cstring>

#include "RecordingObserver.h"
#include "WindowFixture.h"
#include "app/FormRun.h"
#include "app/Presets.h"
#include "app/WindowSettings.h"
#include "ode/OdeGroup.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

using F = TParameterField;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// Whether the window kept exactly these rows, bit for bit.
bool SameRows(const TSectionRowStore& store, const std::vector<TSectionStep>& rows) {
  if (store.Size() != rows.size()) return false;
  std::size_t i = 0;
  return store.ForEachRow([&](const TSectionStep& x) {
    const TSectionStep& y = rows[i++];
    return x.StepIndex == y.StepIndex && SameBits(x.SectionTime, y.SectionTime) &&
           SameBits(x.Theta, y.Theta) && SameBits(x.Omega, y.Omega) &&
           SameBits(x.ThetaPlot, y.ThetaPlot) && x.PixelX == y.PixelX && x.PixelY == y.PixelY;
  });
}

class Engine : public test::Window {
 protected:
  void TearDown() override {
    TWindowSettings::SetEngine(TEngine::Map);
    Window::TearDown();
  }
  QAction* Item(TEngine engine) const {
    return MenuItem(engine == TEngine::Map
                        ? "Map: the program's classic numbers"
                        : "ODE: the pendulum's equation, RK4 at 600 steps a period");
  }
  /// The rows that a run of the fields gives headless, on either engine.
  std::vector<TSectionStep> HeadlessRows(TEngine engine) const {
    test::TRecordingObserver observer;
    const TRunParameters params = form_->LastRun()->Parameters();
    if (engine == TEngine::Ode)
      RunOde(params, kDefaultStepsPerPeriod, observer);
    else
      RunPendulum(params, observer);
    return observer.SectionSteps;
  }
};

TEST_F(Engine, TheChoiceIsTheMapAtFirstAndIsRememberedBetweenStarts) {
  ASSERT_NE(Item(TEngine::Map), nullptr);
  ASSERT_NE(Item(TEngine::Ode), nullptr);
  EXPECT_TRUE(Item(TEngine::Map)->isChecked());
  EXPECT_FALSE(Item(TEngine::Ode)->isChecked());
  EXPECT_FALSE(Item(TEngine::Ode)->toolTip().isEmpty());
  Item(TEngine::Ode)->trigger();
  EXPECT_FALSE(Item(TEngine::Map)->isChecked());  // one or the other
  EXPECT_EQ(TWindowSettings::Engine(), TEngine::Ode);
  Reopen();
  EXPECT_TRUE(Item(TEngine::Ode)->isChecked());
  EXPECT_EQ(form_->EngineSettings(), (TEngineSettings{TEngine::Ode, kDefaultStepsPerPeriod}));
  Item(TEngine::Map)->trigger();
  Reopen();
  EXPECT_TRUE(Item(TEngine::Map)->isChecked());
  // A value that no engine has reads as the map.
  QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab")).setValue("run/engine", "x");
  EXPECT_EQ(TWindowSettings::Engine(), TEngine::Map);
}

TEST_F(Engine, ARunComputesWithTheEngineChosenAndTheFootNamesTheEquation) {
  Edit(F::TotalSteps)->setText("3000000");
  Edit(F::SkippedSteps)->setText("0");
  Click("Button3");
  const QString mapFoot = form_->FootText(TFootLine::Run);
  EXPECT_EQ(mapFoot, "Done: 3000001 steps \u00b7 Ctrl+R continues");
  EXPECT_TRUE(SameRows(form_->SectionRows(), HeadlessRows(TEngine::Map)));
  const QImage mapPlot = form_->Plot().copy();

  Item(TEngine::Ode)->trigger();
  Button("Button5")->click();
  Click("Button3");
  const std::vector<TSectionStep> equation = HeadlessRows(TEngine::Ode);
  ASSERT_GT(equation.size(), 20u);  // one a drive period
  EXPECT_TRUE(SameRows(form_->SectionRows(), equation));
  EXPECT_EQ(form_->FootText(TFootLine::Run),
            "Done: 300 s of the pendulum's equation, RK4 at 600 steps a period");
  EXPECT_TRUE(form_->FootText(TFootLine::Measures).startsWith("\u03bb\u2081 "));
  // Each row's pixel is drawn, in the points' colour.
  const TSectionStep& last = equation.back();
  EXPECT_NE(form_->Plot().copy().pixel(last.PixelX, last.PixelY),
            ground_.pixel(last.PixelX, last.PixelY));
  EXPECT_NE(form_->Plot(), mapPlot);

  // Continue goes on with the map's steps only: it says so and leaves the rows.
  form_->ContinueRun();
  EXPECT_TRUE(form_->FootText(TFootLine::Run).startsWith("Continue goes on with the map's steps"));
  EXPECT_TRUE(SameRows(form_->SectionRows(), equation));

  // Back on the map, the run and its foot are the map's again.
  Item(TEngine::Map)->trigger();
  Click("Button3");
  EXPECT_EQ(form_->FootText(TFootLine::Run), mapFoot);
  EXPECT_TRUE(SameRows(form_->SectionRows(), HeadlessRows(TEngine::Map)));
}

TEST_F(Engine, EscStopsARunOfTheEquationAndItsRowsAreTheFirstOfTheRun) {
  Item(TEngine::Ode)->trigger();
  Edit(F::TotalSteps)->setText("2000000000");  // 200,000 s: some 21,000 drive periods
  bool escaped = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (escaped || !form_->IsRunning() || form_->ProgressBar()->value() < 2) return;
    escaped = true;
    QTest::keyClick(form_.get(), Qt::Key_Escape);
  });
  timer.start(1);
  EXPECT_EQ(Click("Button3").Count, 0);
  ASSERT_TRUE(escaped);
  EXPECT_EQ(form_->FootText(TFootLine::Run),
            "Stopped: drawn by the pendulum's equation, RK4 at 600 steps a period \u00b7 Run "
            "starts again");
  const std::size_t kept = form_->SectionRows().Size();
  ASSERT_GT(kept, 0u);
  // A run that ends just after the last row kept has those rows, and no more.
  double lastTime = 0;
  form_->SectionRows().ForEachRow([&](const TSectionStep& row) {
    lastTime = row.SectionTime;
    return true;
  });
  TRunParameters shorter = form_->LastRun()->Parameters();
  ASSERT_LT(lastTime, 190000.0);  // stopped well before the end
  shorter.TotalSteps = static_cast<std::int32_t>(lastTime / StepSize) + 10;
  test::TRecordingObserver observer;
  RunOde(shorter, kDefaultStepsPerPeriod, observer);
  EXPECT_TRUE(SameRows(form_->SectionRows(), observer.SectionSteps));
}

TEST_F(Engine, AFaultOfTheEquationShowsTheErrorBoxAndTheEquationsStep) {
  Item(TEngine::Ode)->trigger();
  Edit(F::QualityFactor)->setText("-0.5");  // the swing grows until it is no longer finite
  Edit(F::TotalSteps)->setText("2000000000");
  const test::TErrorBoxSeen seen = Click("Button3");
  EXPECT_EQ(seen.Count, 1);
  EXPECT_TRUE(form_->FootText(TFootLine::Run).startsWith("Ended by a fault at equation step "))
      << form_->FootText(TFootLine::Run).toStdString();
  form_->ContinueRun();
  EXPECT_TRUE(form_->FootText(TFootLine::Run).startsWith("Continue goes on with the map's steps"));
}

TEST_F(Engine, AnAttractorPresetSwitchesToTheEquationAndDrawsThousandsOfPoints) {
  const struct {
    std::size_t Index;
    const char* Amplitude;
  } cases[] = {{0, "1.15"}, {1, "1.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Amplitude);
    Item(TEngine::Map)->trigger();
    QAction* preset = MenuItem(QString::fromUtf8(kAttractorPresets[c.Index].Name.data()));
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(WatchingErrorBoxes([&] { preset->trigger(); }).Count, 0);
    EXPECT_TRUE(Item(TEngine::Ode)->isChecked());
    EXPECT_EQ(Edit(F::ForceAmplitude)->text(), c.Amplitude);
    EXPECT_EQ(Edit(F::TotalSteps)->text(), "480000000");
    EXPECT_EQ(Edit(F::SkippedSteps)->text(), "10000000");
    EXPECT_EQ(Edit(F::PixelSize)->text(), "1");
    // One row per drive period after the first 1000 s: about 4,990 points of the attractor,
    // the equation's own rows.
    EXPECT_GT(form_->SectionRows().Size(), 4900u);
    const std::vector<TSectionStep> equation = HeadlessRows(TEngine::Ode);
    ASSERT_EQ(form_->SectionRows().Size(), equation.size());
    EXPECT_TRUE(SameRows(form_->SectionRows(), equation));
    EXPECT_TRUE(form_->FootText(TFootLine::Measures).contains("chaotic"))
        << form_->FootText(TFootLine::Measures).toStdString();
  }
  // The map's presets stay as they were: the map, 30,000,000 steps.
  Item(TEngine::Map)->trigger();
  const auto texts = PresetTexts(kPresets[6]);
  EXPECT_EQ(texts[static_cast<std::size_t>(F::TotalSteps)], "30000000");
  EXPECT_EQ(texts[static_cast<std::size_t>(F::SkippedSteps)], "15000000");
}

}  // namespace
}  // namespace swaylab
