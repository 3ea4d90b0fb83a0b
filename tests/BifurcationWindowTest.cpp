#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>

#include "BifurcationFixture.h"
#include "PdfPage.h"
#include "ToolRunner.h"
#include "app/WindowDesign.h"
#include "app/WindowSettings.h"
#include "runtime/NumberText.h"
#include "sweep/SweepValues.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::Bifurcation;
using test::Drag;
using test::ExecWithWatchdog;
using test::SendCloseRequest;

TEST_F(Bifurcation, CtrlBOpensItOnTheAmplitudeWithTheMainWindowsFields) {
  // Opened again after the main window's fields changed, it takes them again.
  window_->close();
  Edit(F::TotalSteps)->setText("300000");
  Edit(F::SkippedSteps)->setText("1500");
  Edit(F::ThetaStart)->setText("0.25");
  form_->activateWindow();
  QApplication::processEvents();
  QTest::keyClick(form_->windowHandle(), Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(form_->BifurcationWindow(), window_);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->windowTitle().startsWith("Bifurcation diagram"));
  EXPECT_FALSE(window_->isModal());
  EXPECT_FALSE(window_->testAttribute(Qt::WA_QuitOnClose));  // the main window ends the program
  EXPECT_EQ(Panel().VariedBox()->currentText(), "force amplitude");
  EXPECT_EQ(Panel().FromEdit()->text(), "1.0");
  EXPECT_EQ(Panel().ToEdit()->text(), "1.5");
  EXPECT_EQ(Panel().ColumnsBox()->value(), 400);
  EXPECT_EQ(Panel().VerticalBox()->currentIndex(), 0);  // omega up
  for (const auto& info : kParameterFields)
    EXPECT_EQ(Field(info.Field)->text(), Edit(info.Field)->text());
  EXPECT_FALSE(Field(F::ForceAmplitude)->isEnabled());  // the range gives it
  EXPECT_EQ(window_->Computation(), nullptr);           // nothing runs before Compute
}

TEST_F(Bifurcation, ThePlotMenuOpensItToo) {
  window_->close();
  QAction* open = nullptr;
  for (QAction* action : form_->PlotMenu()->actions())
    if (action->text() == "Bifurcation diagram…") open = action;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
  open->trigger();
  EXPECT_TRUE(window_->isVisible());
}

TEST_F(Bifurcation, TheVariedParameterIsAnyDecimalFieldByItsLabel) {
  QStringList labels;
  for (int i = 0; i < Panel().VariedBox()->count(); ++i) labels << Panel().VariedBox()->itemText(i);
  EXPECT_EQ(labels,
            QStringList({"starting value of theta", "starting value of omega", "force frequency",
                         "position within T: <0, 6.28>", "quality factor (1/dumping)",
                         "force amplitude", "vertical axis scale"}));
  Panel().VariedBox()->setCurrentIndex(4);
  EXPECT_FALSE(Field(F::QualityFactor)->isEnabled());
  EXPECT_TRUE(Field(F::ForceAmplitude)->isEnabled());
}

/// Where a text goes in the bifurcation window.
struct TTextCase {
  TSettingInput Input;
  F Field;  // for TSettingInput::Field, and the main window's field that takes the same text
  const char* Text;
};

TEST_F(Bifurcation, TextsThatDoNotConvertShowTheMainWindowsErrorAndGetTheFocus) {
  const TTextCase cases[] = {
      {TSettingInput::From, F::ForceAmplitude, "abc"},
      {TSettingInput::From, F::ForceAmplitude, ""},
      {TSettingInput::To, F::ForceAmplitude, "1E400"},
      {TSettingInput::Field, F::ThetaStart, "1..5"},
      {TSettingInput::Field, F::TotalSteps, "1.5"},
      {TSettingInput::Field, F::SkippedSteps, "99999999999"},
      {TSettingInput::Field, F::PixelSize, "$"},
      {TSettingInput::Field, F::VerticalScale, "1E400"},
  };
  for (const TTextCase& c : cases) {
    QLineEdit* edit = c.Input == TSettingInput::From ? Panel().FromEdit()
                      : c.Input == TSettingInput::To ? Panel().ToEdit()
                                                     : Field(c.Field);
    const QString previous = edit->text();
    edit->setText(c.Text);
    // What the main window's Run shows for the same text in its field.
    const QString mainPrevious = Edit(c.Field)->text();
    Edit(c.Field)->setText(c.Text);
    const test::TErrorBoxSeen main = Click("Button3");
    Edit(c.Field)->setText(mainPrevious);
    ASSERT_EQ(main.Count, 1) << c.Text;
    Key(Qt::Key_F5);
    EXPECT_EQ(CloseErrorBox(), main.Text) << c.Text;
    EXPECT_EQ(errorBoxTitle_, main.Title);
    EXPECT_EQ(window_->Computation(), nullptr) << c.Text;
    EXPECT_EQ(window_->focusWidget(), edit) << c.Text;  // when the window is active
    EXPECT_EQ(edit->selectedText(), edit->text());
    edit->setText(previous);
  }
  // Bounds too far apart to step between: the sweep's own message, on "To".
  Panel().FromEdit()->setText("-1E308");
  Panel().ToEdit()->setText("1E308");
  Panel().ColumnsBox()->setValue(3);
  Key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(CloseErrorBox(), "The values from -1E308 to 1E308 are too far apart to step.");
  EXPECT_EQ(window_->focusWidget(), Panel().ToEdit());
}

TEST_F(Bifurcation, TakeFromMainWindowConvertsAsTheMainWindowAndFocusesTheField) {
  Edit(F::QualityFactor)->setText("2,5");  // ',' does not convert here
  const test::TErrorBoxSeen main = Click("Button3");
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(CloseErrorBox(), main.Text);
  EXPECT_EQ(main.Text, "'2,5' is not a valid floating point value.");
  EXPECT_EQ(Field(F::QualityFactor)->text(), "2,5");
  EXPECT_EQ(window_->focusWidget(), Field(F::QualityFactor));
  Edit(F::QualityFactor)->setText("2.5");
  Edit(F::OmegaStart)->setText("-0.5");
  Key(Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(CloseErrorBox(), "");
  EXPECT_EQ(Field(F::QualityFactor)->text(), "2.5");
  EXPECT_EQ(Field(F::OmegaStart)->text(), "-0.5");
}

/// A diagram's settings, compared with swaylab-sweep's output for the same settings.
struct TBitsCase {
  const char* Name;
  char Separator;
  int VariedIndex;  // in the "Vary" box
  const char *From, *To;
  int Columns;
  std::vector<std::pair<F, const char*>> Texts;
  bool PerCrossing = false;
  bool Theta = false;
};

void PrintTo(const TBitsCase& c, std::ostream* out) { *out << c.Name; }

class BifurcationBits : public Bifurcation, public testing::WithParamInterface<TBitsCase> {};

TEST_P(BifurcationBits, SavedRowsAndMeasuresAreSwaylabSweepsBytes) {
  const TBitsCase& c = GetParam();
  SetDecimalSeparator(c.Separator);
  Panel().SetFieldTexts(DefaultFieldTexts());  // written with the separator
  Panel().VariedBox()->setCurrentIndex(c.VariedIndex);
  SetSweep(c.From, c.To, c.Columns);
  for (const auto& [field, text] : c.Texts) Field(field)->setText(text);
  Panel().PerCrossingBox()->setChecked(c.PerCrossing);
  Panel().VerticalBox()->setCurrentIndex(c.Theta ? 1 : 0);
  window_->SetThreads(2);
  Key(Qt::Key_F5);
  ASSERT_NE(window_->Computation(), nullptr) << CloseErrorBox().toStdString();
  WaitForTheEnd();
  EXPECT_TRUE(window_->StatusText().startsWith("Done in")) << window_->StatusText().toStdString();
  // A value whose run faults keeps its rows until the fault; the window says so, and the
  // column's tooltip gives the error.
  const TDiagramResults& results = window_->Computation()->Results();
  int faulted = -1;
  for (int k = 0; k < results.Done(); ++k)
    if (!results.Summaries()[static_cast<std::size_t>(k)].Fault.empty()) faulted = k;
  EXPECT_EQ(window_->StatusText().contains("ended at a fault"), faulted >= 0);
  if (faulted >= 0) {
    EXPECT_TRUE(window_->View()->ColumnText(faulted).contains("The run stopped at a fault: "));
  }

  const TDiagramSettings settings = Panel().Settings();
  const QByteArray rows =
      SaveWithKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "rows.csv");
  const QByteArray sweep = test::SweepOutput(DiagramArguments(settings));
  ASSERT_GT(sweep.size(), 60);
  EXPECT_EQ(rows.size(), sweep.size());
  EXPECT_TRUE(rows == sweep) << "the rows differ from swaylab-sweep's";

  // The measures: "value," and each value's run measured alone, in order.
  const QByteArray measures =
      SaveWithKey(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, "measures.csv");
  std::string expected = "value," + MeasuresCsvHeader();
  const std::vector<std::string> values =
      SweepValueTexts(settings.From, settings.To, settings.Count, false);
  for (const std::string& value : values) {
    TFieldTexts texts = settings.Texts;
    texts[static_cast<std::size_t>(settings.Varied)] = value;
    const TValueResult result =
        RunValue(texts, {.PerCrossing = settings.PerCrossing, .Measure = true});
    ASSERT_TRUE(result.Measures.has_value());
    expected += WithDecimalPoint(value) + ',';
    AppendMeasuresRow(expected, *result.Measures);
  }
  EXPECT_EQ(measures.toStdString(), expected);
  EXPECT_EQ(CloseErrorBox(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BifurcationBits,
    testing::Values(TBitsCase{"Amplitudes", '.', 5, "1.0", "1.5", 6, {{F::TotalSteps, "300000"}}},
                    TBitsCase{"PerCrossingFromTheReadmesStart",
                              '.',
                              5,
                              "1.0",
                              "1.5",
                              5,
                              {{F::ThetaStart, "-1.5707963"},
                               {F::OmegaStart, "0"},
                               {F::TotalSteps, "600000"},
                               {F::SkippedSteps, "200000"}},
                              true},
                    TBitsCase{"CommaSeparator",
                              ',',
                              4,
                              "1,5",
                              "2,5",
                              4,
                              {{F::TotalSteps, "300000"}, {F::ForceAmplitude, "1,2"}}},
                    // Every value runs away and faults near step 780,000: the rows until then.
                    TBitsCase{"RunawayFaults",
                              '.',
                              5,
                              "1.0",
                              "1.5",
                              3,
                              {{F::QualityFactor, "-2"}, {F::TotalSteps, "1000000"}}},
                    // q = 0 divides by zero in the first step: no rows for that value.
                    TBitsCase{"ZeroQualityFirst", '.', 4, "0", "2", 3, {{F::TotalSteps, "200000"}}},
                    TBitsCase{"ThetaUpAndAScale",
                              '.',
                              2,
                              "0.6",
                              "0.7",
                              4,
                              {{F::VerticalScale, "2"}, {F::TotalSteps, "300000"}},
                              false,
                              true},
                    TBitsCase{"OneColumn", '.', 0, "-1", "1", 1, {{F::TotalSteps, "200000"}}}),
    [](const testing::TestParamInfo<TBitsCase>& info) { return std::string(info.param.Name); });

TEST_F(Bifurcation, StopKeepsTheColumnsDoneAndEndsEveryThread) {
  // Eight groups of 16 values on two threads: the first two end together, the rest then run,
  // three rounds more, so that the workers still run when a loaded machine lets the test look.
  SetSweep("1.0", "1.5", 128, {{F::TotalSteps, "1500000"}});
  window_->SetThreads(2);
  const int threads = test::OwnThreadCount();
  Key(Qt::Key_F5);
  // The bar follows the runs of the first groups before any of their columns is done.
  const auto* bar = window_->findChild<QProgressBar*>("DiagramProgress");
  int barBeforeColumns = 0;
  while (window_->Computation()->Done() == 0 && window_->IsComputing()) {
    const int value = bar->value();
    if (window_->Computation()->Done() == 0) barBeforeColumns = value;
    QApplication::processEvents();
    QThread::msleep(2);
  }
  EXPECT_GT(barBeforeColumns, 0);
  WaitForColumns(3);
  // The two workers alone: the window's thread takes their results.
  EXPECT_EQ(test::OwnThreadCount(), threads + 2);
  EXPECT_TRUE(window_->IsComputing());
  QElapsedTimer stopping;
  stopping.start();
  Key(Qt::Key_Escape);
  const qint64 stopMs = stopping.elapsed();
  EXPECT_FALSE(window_->IsComputing());
  EXPECT_EQ(test::OwnThreadCount(), threads);  // joined when Stop returns
  RecordProperty("StopMilliseconds", static_cast<int>(stopMs));
  const int done = window_->Computation()->Done();
  EXPECT_GE(done, 3);
  ASSERT_LT(done, 128);
  EXPECT_TRUE(window_->StatusText().startsWith(QStringLiteral("Stopped: %1 of 128").arg(done)))
      << window_->StatusText().toStdString();
  // The rows saved are swaylab-sweep's rows of the values done, in order.
  const QByteArray rows =
      SaveWithKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "stopped.csv");
  const QByteArray sweep = test::SweepOutput(DiagramArguments(Panel().Settings()));
  const QList<QByteArray> sweepLines = sweep.split('\n');
  const std::string after = WithDecimalPoint(SweepValueTexts("1.0", "1.5", 128, false)[done]) + ",";
  int kept = 0;
  while (kept < sweepLines.size() && !sweepLines[kept].startsWith(after.c_str())) ++kept;
  QByteArray prefix = sweepLines.mid(0, kept).join('\n') + '\n';
  EXPECT_TRUE(rows == prefix) << rows.size() << " bytes against " << prefix.size();
  // Esc again, or Compute's action, does nothing more until Compute.
  Key(Qt::Key_Escape);
  EXPECT_EQ(window_->Computation()->Done(), done);
}

TEST_F(Bifurcation, AHiddenWindowThatPaintsNothingStillKeepsTheColumnsAsTheyFinish) {
  SetSweep("1.0", "1.5", 6, {{F::TotalSteps, "200000"}});
  Key(Qt::Key_F5);
  window_->hide();
  WaitWhileComputing(60);
  EXPECT_FALSE(window_->IsComputing());
  EXPECT_EQ(window_->Computation()->Done(), 6);
  EXPECT_TRUE(window_->StatusText().startsWith("Done in")) << window_->StatusText().toStdString();
}

TEST_F(Bifurcation, DraggingABoxZoomsAndBackspaceGoesBack) {
  SetSweep("1.0", "1.5", 8, {{F::TotalSteps, "200000"}});
  Key(Qt::Key_F5);
  WaitForTheEnd();
  TDiagramView* view = window_->View();
  const TDiagramLayout layout = view->Layout();
  const TDiagramScale scale = DiagramScale(layout, window_->Computation()->Results());
  const QPoint a(layout.Diagram.left() + layout.Diagram.width() / 4, layout.Diagram.top() + 40);
  const QPoint b(layout.Diagram.left() + layout.Diagram.width() / 2, layout.Diagram.bottom() - 60);
  Drag(view, a, b);
  ASSERT_EQ(window_->ZoomDepth(), 1u);
  ASSERT_TRUE(window_->ComputedSettings().has_value());
  const TDiagramSettings& zoomed = *window_->ComputedSettings();
  // The bounds are the box's, to the digits that a pixel tells apart.
  const double pixel = (scale.XHigh - scale.XLow) / (scale.Right - scale.Left);
  EXPECT_NEAR(static_cast<double>(StrToFloat(zoomed.From)), scale.XAt(a.x()), pixel);
  EXPECT_NEAR(static_cast<double>(StrToFloat(zoomed.To)), scale.XAt(b.x()), pixel);
  EXPECT_EQ(Panel().FromEdit()->text().toStdString(), zoomed.From);
  ASSERT_TRUE(zoomed.VerticalRange.has_value());
  EXPECT_DOUBLE_EQ(zoomed.VerticalRange->High, scale.YAt(a.y()));
  EXPECT_DOUBLE_EQ(zoomed.VerticalRange->Low, scale.YAt(b.y()));
  EXPECT_TRUE(window_->windowTitle().contains(QString::fromStdString(zoomed.From)));
  WaitForTheEnd();
  // The zoomed diagram's own range is the box's.
  const TDiagramScale now = DiagramScale(layout, window_->Computation()->Results());
  EXPECT_EQ(now.YLow, zoomed.VerticalRange->Low);
  EXPECT_EQ(now.YHigh, zoomed.VerticalRange->High);

  // A box in the strip zooms across only, keeping the height chosen.
  const QPoint c(layout.Strip.left() + 30, layout.Strip.top() + 5);
  Drag(view, c, c + QPoint(100, 10));
  EXPECT_EQ(window_->ZoomDepth(), 2u);
  EXPECT_EQ(window_->ComputedSettings()->VerticalRange, zoomed.VerticalRange);

  // Backspace in a text edits the text; elsewhere it goes back, one zoom at a time.
  Panel().FromEdit()->setFocus();
  const QString from = Panel().FromEdit()->text();
  Panel().FromEdit()->end(false);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(Panel().FromEdit()->text(), from.chopped(1));
  EXPECT_EQ(window_->ZoomDepth(), 2u);
  view->setFocus();
  Key(Qt::Key_Backspace);
  Key(Qt::Key_Backspace);
  EXPECT_EQ(window_->ZoomDepth(), 0u);
  EXPECT_EQ(Panel().FromEdit()->text(), "1.0");
  EXPECT_EQ(Panel().ToEdit()->text(), "1.5");
  EXPECT_FALSE(window_->ComputedSettings()->VerticalRange.has_value());
  WaitForTheEnd();
}

TEST_F(Bifurcation, AClickPutsTheColumnIntoTheMainWindowAndADoubleClickRunsIt) {
  SetSweep("1.0", "1.5", 6, {{F::TotalSteps, "200000"}});
  Key(Qt::Key_F5);
  WaitForTheEnd();
  TDiagramView* view = window_->View();
  const auto at = view->ColumnPoint(2, 0);
  ASSERT_TRUE(at.has_value());
  ASSERT_EQ(view->ColumnAt(*at), 2);
  EXPECT_FALSE(view->ColumnAt(QPoint(2, 2)).has_value());
  // Hovering shows the value, lambda1, the period or verdict, and the points.
  const QString hover = view->ColumnText(2);
  EXPECT_TRUE(hover.startsWith("force amplitude = 1.2\n")) << hover.toStdString();
  EXPECT_TRUE(hover.contains("λ₁ = ")) << hover.toStdString();
  EXPECT_TRUE(hover.contains(QRegularExpression(" section points?, on \\d+ heights? of")))
      << hover.toStdString();
  // One point or one height is singular.
  for (int column = 0; column < 6; ++column)
    EXPECT_FALSE(view->ColumnText(column).contains(QRegularExpression("\\b1 (points|heights)\\b")))
        << view->ColumnText(column).toStdString();

  Edit(F::TotalSteps)->setText("5000");  // the main window's own, unlike the diagram's
  QTest::mouseClick(view, Qt::LeftButton, {}, *at);
  EXPECT_EQ(Edit(F::ForceAmplitude)->text(), "1.2");
  EXPECT_EQ(Edit(F::TotalSteps)->text(), "200000");  // the column's run
  EXPECT_TRUE(window_->StatusText().contains("steps")) << window_->StatusText().toStdString();
  EXPECT_FALSE(form_->IsRunning());

  QTest::mouseDClick(view, Qt::LeftButton, {}, *view->ColumnPoint(4, 0));
  EXPECT_EQ(Edit(F::ForceAmplitude)->text(), "1.4");
  QElapsedTimer waited;
  waited.start();
  while (form_->SectionRows().Empty() && waited.elapsed() < 10000) QApplication::processEvents();
  EXPECT_FALSE(form_->IsRunning());
  // The main window ran the column's run: its rows are the column's.
  EXPECT_EQ(form_->SectionRows().Size(), window_->Computation()->Results().Summaries()[4].Rows);
}

TEST_F(Bifurcation, PicturesAtTheWindowsSizeOrAt1200By800AndAFailedSaveLosesNothing) {
  SetSweep("1.0", "1.5", 5, {{F::TotalSteps, "200000"}});
  Key(Qt::Key_F5);
  WaitForTheEnd();
  savePath_ = folder_.filePath("window.png");
  Key(Qt::Key_S, Qt::ControlModifier);
  const QImage shown(savePath_);
  EXPECT_EQ(shown.size(), window_->View()->size() * window_->View()->devicePixelRatioF());
  EXPECT_EQ(proposed_, QStringList{QDir::home().filePath("bifurcation.png")});
  QAction* design = nullptr;
  for (QAction* action : window_->actions())
    if (action->text() == "Save picture at 1200 × 800…") design = action;
  ASSERT_NE(design, nullptr);
  savePath_ = folder_.filePath("design.png");
  design->trigger();
  EXPECT_EQ(QImage(savePath_).size(), QSize(1200, 800));
  EXPECT_EQ(proposed_.last(), folder_.filePath("bifurcation.png"));  // the last folder used
  savePath_ = folder_.filePath("design.pdf");  // a PDF page of the same picture
  design->trigger();
  EXPECT_EQ(test::PdfPageSize(test::ReadFile(savePath_.toStdString())), QSizeF(900, 600));
  QFile::remove(savePath_);

  savePath_.clear();  // cancelled
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).size(), 2);
  EXPECT_EQ(proposed_.last(), folder_.filePath("bifurcation.csv"));
  savePath_ = "/nonexistent-folder/rows.csv";  // the error box: SaveActionTest
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NE(CloseErrorBox(), "");
  EXPECT_EQ(window_->Computation()->Done(), 5);
}

TEST_F(Bifurcation, BothWindowsAnswerDuringAComputation) {
  // Far more work than the test takes even on a loaded machine: it is still computing at the
  // end, when the window closes.
  SetSweep("1.0", "1.5", 400, {{F::TotalSteps, "3000000"}});
  // The program's own threads: a click or a key may start one of Qt's at any time.
  const int threads = test::OwnThreadCount();
  Key(Qt::Key_F5);
  WaitForColumns(1);
  ASSERT_TRUE(window_->IsComputing());
  // A click in the main window's plot writes its start point, as at any time.
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, QPoint(391 + 119, 333));
  EXPECT_EQ(Edit(F::ThetaStart)->text(), "1");
  EXPECT_EQ(Edit(F::OmegaStart)->text(), "0");
  // This window's inputs take keys meanwhile.
  Panel().ColumnsBox()->setFocus();
  Key(Qt::Key_Up);
  EXPECT_EQ(Panel().ColumnsBox()->value(), 401);
  EXPECT_TRUE(window_->IsComputing());
  // Closing the window stops the computation and joins its threads.
  window_->close();
  EXPECT_FALSE(window_->IsComputing());
  EXPECT_EQ(test::OwnThreadCount(), threads);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(Bifurcation, ItKeepsAnsweringDuringAMainWindowRun) {
  SetSweep("1.0", "1.5", 6, {{F::TotalSteps, "200000"}});
  Edit(F::TotalSteps)->setText("100000000");
  bool done = false, computedDuringRun = false, stillRunning = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (done || !form_->IsRunning() || form_->ProgressBar()->value() < 1) return;
    done = true;
    Key(Qt::Key_F5);  // this window computes while the main window runs
    WaitForTheEnd(60);
    computedDuringRun = window_->Computation() != nullptr && window_->Computation()->Done() == 6;
    stillRunning = form_->IsRunning();
    QTest::keyClick(form_->windowHandle(), Qt::Key_Escape);
  });
  timer.start(1);
  Click("Button3");
  EXPECT_TRUE(done);
  EXPECT_TRUE(computedDuringRun);
  EXPECT_TRUE(stillRunning);
  EXPECT_FALSE(form_->IsRunning());
}

TEST_F(Bifurcation, ClosingTheMainWindowDuringAComputationEndsTheProgramAndItsThreads) {
  SetSweep("1.0", "1.5", 40, {{F::TotalSteps, "3000000"}});
  // The program's own threads: a click or a key may start one of Qt's at any time.
  const int threads = test::OwnThreadCount();
  Key(Qt::Key_F5);
  QTimer::singleShot(50, [&] { SendCloseRequest(form_->windowHandle()); });
  EXPECT_EQ(ExecWithWatchdog(), 0);
  // The program's end destroys the main window, and the bifurcation window with it.
  form_.reset();
  window_ = nullptr;
  EXPECT_EQ(test::OwnThreadCount(), threads);
}

TEST_F(Bifurcation, WithTheEquationItsDefault400ColumnsFinishDrawnAndNamed) {
  struct TMapAfterwards {
    ~TMapAfterwards() { TWindowSettings::SetEngine(TEngine::Map); }
  } mapAfterwards;
  // The engine chosen in the main window's menu computes the columns.
  MenuItem("ODE: the pendulum's equation, RK4 at 600 steps a period")->trigger();
  ASSERT_EQ(Panel().ColumnsBox()->value(), 400);
  const QImage before = window_->View()->grab().toImage();
  Key(Qt::Key_F5);
  EXPECT_TRUE(window_->StatusText().contains("the pendulum's equation"));
  WaitForTheEnd();
  ASSERT_EQ(window_->Computation()->Done(), 400);
  EXPECT_FALSE(window_->Computation()->Stopped());
  EXPECT_TRUE(window_->windowTitle().endsWith(" · the pendulum's equation"))
      << window_->windowTitle().toStdString();
  EXPECT_TRUE(window_->StatusText().startsWith("Done in "));
  EXPECT_TRUE(
      window_->StatusText().endsWith(" · the pendulum's equation, RK4 at 600 steps a period"))
      << window_->StatusText().toStdString();
  // The columns are drawn: many pixels changed.
  const QImage after = window_->View()->grab().toImage();
  ASSERT_EQ(after.size(), before.size());
  int changed = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) changed += after.pixel(x, y) != before.pixel(x, y);
  EXPECT_GT(changed, 5000);
  // Each column is the equation's run of its value, with its measures.
  const TDiagramResults& results = window_->Computation()->Results();
  for (int k : {0, 133, 399}) {
    const TValueResult value =
        RunValue(results.Values().Texts(k),
                 {.Measure = true, .Engine = {TEngine::Ode, kDefaultStepsPerPeriod}});
    const TValueSummary& column = results.Summaries()[static_cast<std::size_t>(k)];
    EXPECT_EQ(column.Rows, value.Rows.Size()) << k;
    ASSERT_TRUE(column.Measures && value.Measures) << k;
    EXPECT_EQ(column.Measures->Lambda1, value.Measures->Lambda1) << k;
  }
  // Back on the map, the title says nothing of an engine.
  MenuItem("Map: the program's classic numbers")->trigger();
  SetSweep("1.0", "1.5", 2, {{F::TotalSteps, "100000"}});
  Key(Qt::Key_F5);
  WaitForTheEnd();
  EXPECT_FALSE(window_->windowTitle().contains("equation"));
  EXPECT_FALSE(window_->StatusText().contains("equation"));
}

TEST_F(Bifurcation, TheRouteToChaosPresetHasTheReadmesSettings) {
  QAction* preset = nullptr;
  for (QAction* action : window_->actions())
    if (action->text() == "Route to chaos (amplitude 1.0 – 1.5)") preset = action;
  ASSERT_NE(preset, nullptr);
  preset->trigger();
  EXPECT_EQ(DiagramArguments(Panel().Settings()),
            (std::vector<std::string>{
                "--vary",      "amplitude", "--from",        "1.0",        "--to",      "1.5",
                "--count",     "800",       "--theta0",      "-1.5707963", "--omega0",  "0",
                "--frequency", "0.6666666", "--position",    "0",          "--quality", "2.00",
                "--steps",     "6000000",   "--skip",        "2000000",    "--pixel",   "1",
                "--scale",     "1",         "--per-crossing"}));
  EXPECT_EQ(window_->Computation(), nullptr);
}

}  // namespace
}  // namespace swaylab
