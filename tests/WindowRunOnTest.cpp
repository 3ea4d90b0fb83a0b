// The window's runs that go on: Continue (Ctrl+R), presets that run at once, the foot's word
// on how a run ended, and the measures of every run.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <string>
#include <vector>

#include "SectionToolRows.h"
#include "WindowFixture.h"
#include "app/FootTexts.h"
#include "app/FormRun.h"
#include "app/Presets.h"
#include "sim/RunMeasures.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::ReadFile;
using test::SectionToolRows;

/// The window, its runs continued and saved.
class RunOn : public test::Window {
 protected:
  /// Sets the fields of a table row: field and text pairs.
  void SetFields(const std::vector<std::pair<F, const char*>>& texts) {
    for (const auto& [field, text] : texts) Edit(field)->setText(text);
  }

  /// The rows that Save section as CSV writes now.
  QByteArray SavedRows(const char* name = "rows.csv") {
    answer_ = dir_.filePath(name);
    filterAnswer_.clear();
    form_->SaveSectionCsv();
    return ReadFile(answer_);
  }

  /// The step that the foot says the run stopped at, or -1.
  std::int64_t StoppedAtStep() const {
    const auto match =
        QRegularExpression("^Stopped at step (\\d+) ").match(form_->FootText(TFootLine::Run));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
  }

  /// A black square at (20, 30) in the plot, where no run of the tests draws.
  void PlotCanvasMark() {
    TCanvas& canvas = form_->PlotCanvas();
    canvas.SetBrushColor(clBlack);
    canvas.FillRect(Rect(18, 28, 23, 33));
  }

  void Continue() {
    form_->activateWindow();  // an error box was the active window until it closed
    QApplication::processEvents();
    EXPECT_EQ(WatchingErrorBoxes([&] {
                QTest::keyClick(form_.get(), Qt::Key_R, Qt::ControlModifier);
              }).Count,
              0);
  }
};

/// The measures of a headless run of these texts that ends at `lastStep`, as the foot shows
/// them.
std::string HeadlessMeasures(TFieldTexts texts, std::int64_t lastStep,
                             TSectionKind section = TSectionKind::Cosine) {
  texts[static_cast<std::size_t>(F::TotalSteps)] = std::to_string(lastStep);
  const TRunParameters params = ReadRunParameters(texts);
  TRunMeasurer measurer(params);
  struct : TRunObserver {
    void OnSectionStep(const TSectionStep&) override {}
  } nothing;
  try {
    RunPendulum(params, nothing, {}, {TDriveThread::Automatic, section, &measurer});
  } catch (const std::exception&) {
    // A fault: the measures of the steps until then.
  }
  std::string row;
  AppendMeasuresRow(row, measurer.Result());
  return MeasuresFootText(measurer.Result()) + " | " + row;
}

std::string WindowMeasures(const TForm1& form) {
  std::string row;
  AppendMeasuresRow(row, form.LastRun()->Measures());
  return form.FootText(TFootLine::Measures).toStdString() + " | " + row;
}

struct TContinueCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;  // beyond the defaults
  bool ExactPhase;
  int Steps;  // the steps field: each advance makes Steps + 1
};

TEST_F(RunOn, AContinuedRunHasTheRowsPictureAndMeasuresOfOneRunOfTheSummedLength) {
  const TContinueCase cases[] = {
      // Crossings every 9.4 s, some of them across the seam of the two advances.
      {"cosine at 6.28", {{F::SkippedSteps, "0"}, {F::SectionPosition, "6.28"}}, false, 300000},
      {"default section", {}, false, 200000},
      {"exact phase", {{F::SectionPosition, "1"}, {F::SkippedSteps, "0"}}, true, 150000},
      // The skipped steps end in the second advance: the first gives no row.
      {"skip past the first advance", {{F::SkippedSteps, "250000"}}, false, 200001},
      // A short run, on the one-thread stepper.
      {"one thread", {{F::SkippedSteps, "0"}}, false, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Click("Button5");
    Edit(F::SkippedSteps)->setText("2000");
    Edit(F::SectionPosition)->setText("0");
    SetFields(c.Fields);
    Edit(F::TotalSteps)->setText(QString::number(c.Steps));
    MenuItem("Section at the exact phase")->setChecked(c.ExactPhase);
    Click("Button3");
    Continue();
    const std::int64_t summed = 2 * std::int64_t{c.Steps} + 1;
    EXPECT_EQ(form_->FootText(TFootLine::Run),
              QString("Continued: %1 steps in all \u00b7 Ctrl+R continues").arg(summed + 1));
    EXPECT_EQ(form_->LastRun()->StepsMade(), summed + 1);

    // The same run from the tool, one run of the summed length.
    std::vector<std::string> tool = form_->LastRun()->Record(false).Command;
    tool.erase(tool.begin());
    const QByteArray rows = SectionToolRows(tool);
    EXPECT_GT(rows.count('\n'), 2);
    EXPECT_EQ(SavedRows(), rows);
    const auto steps = std::find(tool.begin(), tool.end(), "--steps");
    ASSERT_NE(steps, tool.end());
    EXPECT_EQ(*(steps + 1), std::to_string(summed));

    // The picture is the tool's of the summed run, outside the window's title.
    tool.insert(tool.end(), {"--png", dir_.filePath("tool.png").toStdString()});
    SectionToolRows(tool);
    const QImage toolPicture =
        QImage(dir_.filePath("tool.png")).convertToFormat(QImage::Format_RGB32);
    QImage picture = form_->PlotPicture();
    {
      QPainter painter(&picture);  // the title's box, as the tool has it: maroon ground
      painter.fillRect(QRect(112, 5, 578, 16), QColor(128, 0, 0));
    }
    EXPECT_TRUE(picture == toolPicture);

    EXPECT_EQ(WindowMeasures(*form_),
              HeadlessMeasures(form_->LastRun()->Texts(), summed,
                               c.ExactPhase ? TSectionKind::Phase : TSectionKind::Cosine));
  }
  MenuItem("Section at the exact phase")->setChecked(false);
}

TEST_F(RunOn, EscShowsTheStepItStoppedAtAndContinueGoesOnFromThere) {
  RunAndDuring([&] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
  const std::int64_t stopped = StoppedAtStep();
  ASSERT_GT(stopped, 0) << form_->FootText(TFootLine::Run).toStdString();
  EXPECT_EQ(form_->FootText(TFootLine::Run),
            QString("Stopped at step %1 \u00b7 Ctrl+R goes on from there").arg(stopped));
  // N is the last step made: the rows are those of a run that ends there.
  EXPECT_EQ(form_->LastRun()->StepsMade(), stopped + 1);
  EXPECT_EQ(SavedRows(), SectionToolRows({"--steps", std::to_string(stopped)}));
  EXPECT_EQ(WindowMeasures(*form_), HeadlessMeasures(DefaultFieldTexts(), stopped));

  // Continue goes on from the step after it; stopped again, it has the rows of one run.
  bool escaped = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (escaped || !form_->IsRunning() || form_->ProgressBar()->value() < 1) return;
    escaped = true;
    QTest::keyClick(form_.get(), Qt::Key_Escape);
  });
  timer.start(1);
  Continue();
  ASSERT_TRUE(escaped);
  const std::int64_t again = StoppedAtStep();
  EXPECT_GT(again, stopped + 100000);
  EXPECT_EQ(SavedRows(), SectionToolRows({"--steps", std::to_string(again)}));
}

TEST_F(RunOn, ContinueKeepsTheRunsOwnParametersAndSaysSo) {
  Edit(F::TotalSteps)->setText("150000");
  Edit(F::SkippedSteps)->setText("0");
  Click("Button3");
  EXPECT_EQ(form_->FootText(TFootLine::Run), "Done: 150001 steps \u00b7 Ctrl+R continues");
  // Other fields and the other section: Continue goes on with the run's own.
  Edit(F::ForceAmplitude)->setText("1.5");
  Edit(F::TotalSteps)->setText("7");
  MenuItem("Section at the exact phase")->setChecked(true);
  Continue();
  EXPECT_EQ(form_->FootText(TFootLine::Run),
            "Continued: 300002 steps in all \u00b7 Ctrl+R continues \u00b7 with the run's own "
            "parameters: the fields changed since it started");
  EXPECT_EQ(SavedRows(), SectionToolRows({"--steps", "300001", "--skip", "0"}));
  EXPECT_EQ(Edit(F::ForceAmplitude)->text(), "1.5");  // the fields stay as typed
  // Run takes the fields.
  Click("Button3");
  EXPECT_EQ(form_->FootText(TFootLine::Run), "Done: 8 steps \u00b7 Ctrl+R continues");
  MenuItem("Section at the exact phase")->setChecked(false);
}

struct TCannotCase {
  const char* Name;
  std::function<void()> Before;
  QString Foot;
};

TEST_F(RunOn, ContinueSaysWhyItCannotGoOnAndChangesNothing) {
  const TCannotCase cases[] = {
      {"before any run", [] {}, QString::fromStdString(NoRunToContinueText())},
      {"after a text that did not convert",
       [this] {
         Edit(F::TotalSteps)->setText("5000");
         Click("Button3");
         Edit(F::ForceAmplitude)->setText("x");
         EXPECT_EQ(Click("Button3").Count, 1);
         Edit(F::ForceAmplitude)->setText("1.15");
       },
       QString::fromStdString(NoRunToContinueText())},
      {"after a fault",
       [this] {
         Edit(F::QualityFactor)->setText("0");
         EXPECT_EQ(Click("Button3").Text, "Floating point division by zero.");
         EXPECT_EQ(form_->FootText(TFootLine::Run),
                   "Ended by a fault at step 0: Floating point division by zero.");
       },
       QString::fromStdString(FaultedRunCannotGoOnText())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    c.Before();
    const QImage before = form_->Plot().copy();
    const QString measures = form_->FootText(TFootLine::Measures);
    Continue();
    EXPECT_EQ(form_->FootText(TFootLine::Run), c.Foot);
    EXPECT_EQ(form_->FootText(TFootLine::Measures), measures);
    EXPECT_TRUE(form_->Plot() == before);
  }
}

struct TMeasuresCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
  bool Stop;              // Esc during the run
  const char* EndsWith;   // the end of the run line
  std::int64_t LastStep;  // of the headless run with the same measures; -1: the stop's
};

TEST_F(RunOn, EveryRunShowsItsMeasuresInALineOfItsOwnWhenItEnds) {
  const TMeasuresCase cases[] = {
      {"completed", {{F::TotalSteps, "3000000"}}, false, "Ctrl+R continues", 3000000},
      {"stopped", {}, true, "Ctrl+R goes on from there", -1},
      // The pendulum runs away until a stored value overflows.
      {"faulted",
       {{F::QualityFactor, "-2"}, {F::TotalSteps, "2000000000"}},
       false,
       ": Invalid floating point operation.",
       2000000000},
      {"too short to measure", {{F::TotalSteps, "1000"}}, false, "Ctrl+R continues", 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Reopen();
    SetFields(c.Fields);
    if (c.Stop)
      RunAndDuring([&] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
    else
      WatchingErrorBoxes([&] { form_->Button3Click(); });
    EXPECT_TRUE(form_->FootText(TFootLine::Run).endsWith(c.EndsWith))
        << form_->FootText(TFootLine::Run).toStdString();
    const std::int64_t last = c.LastStep >= 0 ? c.LastStep : StoppedAtStep();
    EXPECT_EQ(WindowMeasures(*form_), HeadlessMeasures(form_->LastRun()->Texts(), last));
    EXPECT_TRUE(form_->FootText(TFootLine::Measures).startsWith("\u03bb\u2081 "));
  }
}

TEST_F(RunOn, AFaultTellsTheStepItCameIn) {
  // The pendulum runs away until a stored value overflows, some 780,000 steps in.
  SetFields({{F::QualityFactor, "-2"}, {F::TotalSteps, "2000000000"}});
  WatchingErrorBoxes([&] { form_->Button3Click(); });
  TPendulumRun alone(ReadRunParameters(form_->LastRun()->Texts()));
  struct : TRunObserver {
    void OnSectionStep(const TSectionStep&) override {}
  } nothing;
  EXPECT_THROW(alone.Advance(nothing), ERuntimeError);
  EXPECT_GT(alone.FaultStep(), 0);
  EXPECT_EQ(form_->FootText(TFootLine::Run),
            QStringLiteral("Ended by a fault at step %1: Invalid floating point operation.")
                .arg(alone.FaultStep()));
}

TEST_F(RunOn, ARunClearsTheMeasuresOfTheOneBeforeWhileItRuns) {
  Edit(F::TotalSteps)->setText("100000");
  Click("Button3");
  EXPECT_FALSE(form_->FootText(TFootLine::Measures).isEmpty());
  QString during;
  RunAndDuring([&] {
    during = form_->FootText(TFootLine::Measures) + "|" + form_->FootText(TFootLine::Run);
    QTest::keyClick(form_.get(), Qt::Key_Escape);
  });
  EXPECT_EQ(during, "|Running 100000001 steps \u00b7 Esc stops");
  // A text that does not convert runs nothing: no measures, no word on a run.
  Edit(F::ForceAmplitude)->setText("x");
  Click("Button3");
  EXPECT_EQ(form_->FootText(TFootLine::Measures), "");
  EXPECT_EQ(form_->FootText(TFootLine::Run), "");
}

struct TPresetCase {
  std::size_t Index;
  const char* Pixel;
  const char* Measures;  // what the measures line says
};

TEST_F(RunOn, APresetClearsThePlotFillsTheFieldsAndRuns) {
  // The whole preset run of 30,000,000 steps for a periodic and a chaotic regime.
  const TPresetCase cases[] = {{0, "3", " /s \u00b7 period 1"}, {6, "1", " /s \u00b7 chaotic"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(kPresets[c.Index].Name);
    // A mark in the plot that no run of the preset draws.
    PlotCanvasMark();
    ASSERT_EQ(Pixel(20, 30), 0x000000u);
    QAction* preset = MenuItem(QString::fromUtf8(kPresets[c.Index].Name.data()));
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(WatchingErrorBoxes([&] { preset->trigger(); }).Count, 0);
    EXPECT_EQ(Pixel(20, 30), 0xFFFF00u) << "the plot was not cleared";
    EXPECT_EQ(Edit(F::PixelSize)->text(), c.Pixel);
    EXPECT_EQ(Edit(F::ForceAmplitude)->text(),
              QString::fromUtf8(kPresets[c.Index].Amplitude.data()));
    EXPECT_EQ(form_->FootText(TFootLine::Run), "Done: 30000001 steps \u00b7 Ctrl+R continues");
    EXPECT_TRUE(form_->FootText(TFootLine::Measures).contains(c.Measures))
        << form_->FootText(TFootLine::Measures).toStdString();
    // The line shows the text as its face can: an en dash where the face's minus is a dash.
    auto* line = form_->findChild<QLabel*>("FootMeasuresLine");
    EXPECT_EQ(line->text(), TextForFace(form_->FootText(TFootLine::Measures), line->font()));
    if (c.Index == 0) {  // lambda1 < 0 for a periodic orbit
      const QFontMetrics metrics(line->font());
      const bool minus = metrics.horizontalAdvance(QChar(0x2212)) <= metrics.horizontalAdvance('+');
      EXPECT_TRUE(line->text().contains(minus ? "= \u22120." : "= \u20130."))
          << line->text().toStdString();
    }
    // Its rows begin after the transient; each point is a square of 2 x pixel dimension.
    ASSERT_FALSE(form_->SectionRows().Empty());
    form_->SectionRows().ForEachRow([&](const TSectionStep& step) {
      EXPECT_GE(step.StepIndex, 15000000);
      const int k = QString(c.Pixel).toInt();
      EXPECT_EQ(Pixel(step.PixelX - k, step.PixelY - k), 0x000000u);
      EXPECT_EQ(Pixel(step.PixelX + k - 1, step.PixelY + k - 1), 0x000000u);
      return false;  // the first row is enough
    });
  }
}

TEST_F(RunOn, PresetsAreLabelledWithTheDecimalSeparatorAndSetTheirPixelDimension) {
  SetDecimalSeparator(',');
  form_ = std::make_unique<TForm1>();
  QMenu* presets = MenuItem("Presets")->menu();
  ASSERT_NE(presets, nullptr);
  QStringList labels;
  for (QAction* action : presets->actions()) labels << action->text();
  EXPECT_EQ(labels, (QStringList{"Period 1 (amplitude 0,9)", "Period 2 (1,07)", "Chaos (1,15)",
                                 "Rotation, period 1 (1,35)", "Rotation, period 2 (1,45)",
                                 "Period 4 (1,47)", "Chaos (1,5)", "",
                                 "Chaos (1,15): its attractor by the equation",
                                 "Chaos (1,5): its attractor by the equation"}));
  // Periodic regimes get squares of 6 pixels, the chaotic ones single pixels.
  const char* pixels[] = {"3", "3", "1", "3", "3", "3", "1"};
  for (std::size_t i = 0; i < kPresets.size(); ++i) {
    const auto texts = PresetTexts(kPresets[i]);
    EXPECT_EQ(texts[static_cast<std::size_t>(F::PixelSize)], pixels[i]) << kPresets[i].Name;
    EXPECT_EQ(texts[static_cast<std::size_t>(F::DriveFrequency)], "0,6666666");
  }
}

}  // namespace
}  // namespace swaylab
