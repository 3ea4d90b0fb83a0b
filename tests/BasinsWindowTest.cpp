/// The basins window beside the main window under Qt's offscreen platform, used as a person
/// uses it: its key, F5, Esc, the close button, a click, a dragged box and the saves, against
/// swaylab-basins' own files for the same settings.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QThread>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "ThreadCount.h"
#include "ToolRunner.h"
#include "WindowFixture.h"
#include "basinwindow/BasinLegend.h"
#include "basinwindow/BasinPanel.h"
#include "basinwindow/BasinRun.h"
#include "basinwindow/BasinView.h"
#include "basinwindow/BasinsWindow.h"
#include "tools/basins/BasinsPicture.h"
#include "tools/basins/BasinsTool.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::Drag;
using test::SendCloseRequest;

class BasinsWindow : public test::Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    QTest::keyClick(form_->windowHandle(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    window_ = form_->BasinsWindow();
    ASSERT_NE(window_, nullptr);
    window_->SetThreads(2);
    window_->SetSavePathAsker(
        [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
          answer({savePath_, question.Filters});
        });
    QApplication::processEvents();
  }
  void TearDown() override {
    QString title;
    test::CloseErrorBoxOf(window_, title);
    Window::TearDown();
  }

  TBasinPanel& Panel() const { return *window_->Panel(); }

  /// A small grid of the texts, few periods a start: a second or two.
  void SetGrid(const TBasinTexts& texts, int cells, int maxPeriods = 300) {
    TBasinTexts small = texts;
    small.Cells = cells;
    small.MaxPeriods = maxPeriods;
    Panel().SetTexts(small);
  }

  /// Keys as the window system delivers them to the window, made the active window first.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    if (QApplication::activeWindow() != window_) {
      window_->activateWindow();
      QApplication::processEvents();
    }
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }

  /// Lets the window's timer go on until the run ends (or `limit` seconds pass), then one tick
  /// more shows its end.
  void WaitWhileComputing(double limit = 300) {
    QElapsedTimer waited;
    waited.start();
    while (window_->IsComputing() && waited.elapsed() < limit * 1000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    window_->Tick();
  }

  /// F5, and the run to its end.
  void ComputeWithKey() {
    Key(Qt::Key_F5);
    ASSERT_NE(window_->Run(), nullptr);
    WaitWhileComputing();
    ASSERT_TRUE(window_->Run()->Basin().Complete) << window_->StatusText().toStdString();
  }

  /// The file that swaylab-basins writes with `option` for the panel's settings, on one thread.
  std::string ToolFile(const std::string& option, const std::string& name) {
    std::vector<std::string> arguments = BasinArguments(Panel().Texts());
    const std::string path = folder_.filePath(QString::fromStdString(name)).toStdString();
    arguments.insert(arguments.end(), {"--threads", "1", option, path});
    const test::TToolResult result = test::RunToolEntry(
        [](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
          TProcessTransport alone;
          return RunBasinsTool(argc, argv, out, err, alone);
        },
        "swaylab-basins", arguments);
    EXPECT_EQ(result.Status, 0) << result.Err;
    return test::ReadFile(path);
  }

  /// Saves with the key, answering the dialog with a file in the temporary folder: its bytes.
  std::string SaveWithKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& name) {
    savePath_ = folder_.filePath(name);
    Key(key, modifiers);
    return test::ReadFile(savePath_.toStdString());
  }

  TBasinsWindow* window_ = nullptr;
  QTemporaryDir folder_;
  QString savePath_;
};

TEST_F(BasinsWindow, TheKeyAndThePlotMenuOpenItWithTheMainWindowsParameters) {
  window_->close();
  const std::pair<F, const char*> fields[] = {{F::QualityFactor, "2"},
                                              {F::DriveFrequency, "0.6666666666666666"},
                                              {F::ForceAmplitude, "1.07"},
                                              {F::SectionPosition, "0.5"}};
  for (const auto& [field, text] : fields) Edit(field)->setText(text);
  QAction* open = nullptr;
  for (QAction* action : form_->PlotMenu()->actions())
    if (action->text() == "Basins of attraction…") open = action;
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  open->trigger();
  EXPECT_EQ(form_->BasinsWindow(), window_);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_FALSE(window_->isModal());
  EXPECT_FALSE(window_->testAttribute(Qt::WA_QuitOnClose));  // the main window ends the program
  EXPECT_TRUE(window_->windowTitle().startsWith("Basins of attraction"));
  EXPECT_EQ(Panel().QualityEdit()->text(), "2");
  EXPECT_EQ(Panel().FrequencyEdit()->text(), "0.6666666666666666");
  EXPECT_EQ(Panel().AmplitudeEdit()->text(), "1.07");
  EXPECT_EQ(Panel().PositionEdit()->text(), "0.5");
  EXPECT_EQ(window_->Run(), nullptr);  // nothing runs before Compute
}

TEST_F(BasinsWindow, ItsBasinAndSavesAreSwaylabBasinsFilesForTheSameSettings) {
  SetGrid(WadaBasins(), 24);
  ComputeWithKey();
  const TBasin& basin = window_->Run()->Basin();
  EXPECT_TRUE(window_->StatusText().startsWith("Done in")) << window_->StatusText().toStdString();
  EXPECT_TRUE(window_->windowTitle().endsWith("(done)")) << window_->windowTitle().toStdString();

  // The files, through the dialog, byte for byte those of the tool on another number of threads.
  const std::string labels =
      SaveWithKey(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "window.csv");
  EXPECT_EQ(labels, ToolFile("--labels", "tool.csv"));
  EXPECT_EQ(SaveWithKey(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier, "window.json"),
            ToolFile("--json", "tool.json"));
  const std::string png = SaveWithKey(Qt::Key_S, Qt::ControlModifier, "window.png");
  const std::string toolPng = ToolFile("--png", "tool.png");
  const QImage image = QImage::fromData(QByteArray::fromStdString(png));
  EXPECT_EQ(image, QImage::fromData(QByteArray::fromStdString(toolPng)));
  // A name ending in .pdf: a page of the picture's size, its starts kept lossless.
  const std::string pdf = SaveWithKey(Qt::Key_S, Qt::ControlModifier, "window.pdf");
  EXPECT_EQ(test::PdfPageSize(pdf), QSizeF(image.size()) * 0.75);
  EXPECT_FALSE(test::HasLossyImage(pdf));
  EXPECT_TRUE(window_->StatusText().startsWith("Saved")) << window_->StatusText().toStdString();

  // The picture on screen: each start in its label's colour, ω0 up.
  const QImage& picture = window_->Picture();
  ASSERT_EQ(picture.size(), QSize(24, 24));
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i)
      ASSERT_EQ(picture.pixel(i, 23 - j) & 0xFFFFFF,
                BasinColour(basin.Labels[static_cast<std::size_t>(j * 24 + i)]) & 0xFFFFFF)
          << i << ", " << j;
  // The legend: a row per attractor (and the unresolved), and the diagnostics.
  EXPECT_EQ(window_->Legend()->Table()->rowCount(),
            static_cast<int>(basin.Attractors.size()) + (basin.Unresolved > 0));
  EXPECT_TRUE(window_->Legend()->DiagnosticsText().startsWith("Sb "));
}

TEST_F(BasinsWindow, NothingIsSavedBeforeABasinIsComplete) {
  for (const Qt::KeyboardModifiers modifiers :
       {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    EXPECT_EQ(SaveWithKey(Qt::Key_S, modifiers, "nothing"), "(missing)");
    EXPECT_TRUE(window_->StatusText().contains("compute the basins"))
        << window_->StatusText().toStdString();
  }
}

TEST_F(BasinsWindow, EscAndTheCloseButtonStopTheThreadsAndKeepTheStartsDone) {
  const int before = test::OwnThreadCount();
  // What ends a run that would take many minutes: Esc, or the close button.
  const struct {
    const char* Name;
    std::function<void()> Stop;
    bool Visible;  // the window after it
  } cases[] = {{"Esc", [this] { Key(Qt::Key_Escape); }, true},
               {"close button", [this] { SendCloseRequest(window_->windowHandle()); }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    window_->Open();
    SetGrid(WadaBasins(), kMostWindowCells, 100000);
    Key(Qt::Key_F5);
    ASSERT_TRUE(window_->IsComputing());
    QElapsedTimer waited;
    waited.start();
    while (window_->Run()->Done() < 100 && waited.elapsed() < 120000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    c.Stop();
    WaitWhileComputing(60);
    EXPECT_FALSE(window_->IsComputing());
    EXPECT_EQ(window_->isVisible(), c.Visible);
    const TBasinRun& run = *window_->Run();
    EXPECT_FALSE(run.Basin().Complete);
    EXPECT_GE(run.Done(), 100);
    EXPECT_LT(run.Done(), run.Count());
    EXPECT_TRUE(window_->StatusText().startsWith("Stopped:"))
        << window_->StatusText().toStdString();
    EXPECT_TRUE(window_->windowTitle().endsWith("(stopped)"));
    EXPECT_EQ(test::OwnThreadCount(), before);
    // The starts done are drawn; the others are not.
    int drawn = 0;
    const QImage& picture = window_->Picture();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        drawn += (picture.pixel(x, y) & 0xFFFFFF) != 0x404040;
    EXPECT_EQ(drawn, run.Done());
  }
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(BasinsWindow, AClickPutsItsStartAndTheBasinsParametersIntoTheMainWindow) {
  SetGrid(PeriodicBasins(), 16, 200);
  ComputeWithKey();
  const TBasinSettings& settings = window_->Run()->Settings();
  for (const QPoint cell : {QPoint(3, 12), QPoint(15, 0)}) {
    QTest::mouseClick(window_->View(), Qt::LeftButton, {},
                      window_->View()->PointOf(cell.x(), cell.y()));
    EXPECT_NEAR(static_cast<double>(StrToFloat(Edit(F::ThetaStart)->text().toStdString())),
                StartTheta(settings, cell.x()), 1e-12);
    EXPECT_NEAR(static_cast<double>(StrToFloat(Edit(F::OmegaStart)->text().toStdString())),
                StartOmega(settings, cell.y()), 1e-12);
  }
  EXPECT_EQ(Edit(F::QualityFactor)->text(), "2");
  EXPECT_EQ(Edit(F::DriveFrequency)->text(), "0.6666666666666666");
  EXPECT_EQ(Edit(F::ForceAmplitude)->text(), "1.07");
  EXPECT_EQ(Edit(F::SectionPosition)->text(), "0");
  EXPECT_TRUE(window_->StatusText().contains("put into the main window"));
}

TEST_F(BasinsWindow, ADraggedBoxIsComputedAgainAtFullResolutionAndBackspaceGoesBack) {
  SetGrid(WadaBasins(), 20, 200);
  ComputeWithKey();
  const TBasinSettings before = window_->Run()->Settings();
  const TBasinTexts texts = Panel().Texts();
  TBasinView* view = window_->View();
  // From the top left of start (4, 15) to the bottom right of start (11, 6).
  Drag(view, view->PointOf(4, 15), view->PointOf(11, 6));
  ASSERT_TRUE(window_->IsComputing() || window_->Run()->Ended());
  WaitWhileComputing();
  const TBasinSettings& after = window_->Run()->Settings();
  const double across = (before.ThetaHigh - before.ThetaLow) / 20;
  const double up = (before.OmegaHigh - before.OmegaLow) / 20;
  EXPECT_EQ(after.Cells, 20);
  EXPECT_NEAR(after.ThetaLow, before.ThetaLow + 4.5 * across, across / 2);
  EXPECT_NEAR(after.ThetaHigh, before.ThetaLow + 11.5 * across, across / 2);
  EXPECT_NEAR(after.OmegaLow, before.OmegaLow + 6.5 * up, up / 2);
  EXPECT_NEAR(after.OmegaHigh, before.OmegaLow + 15.5 * up, up / 2);
  EXPECT_TRUE(window_->Run()->Basin().Complete);
  EXPECT_EQ(window_->ZoomDepth(), 1u);
  // The panel shows the ranges computed.
  EXPECT_EQ(static_cast<double>(StrToFloat(Panel().ThetaLowEdit()->text().toStdString())),
            after.ThetaLow);
  EXPECT_EQ(static_cast<double>(StrToFloat(Panel().OmegaHighEdit()->text().toStdString())),
            after.OmegaHigh);

  Key(Qt::Key_Backspace);
  WaitWhileComputing();
  EXPECT_EQ(window_->ZoomDepth(), 0u);
  const TBasinTexts back = Panel().Texts();
  EXPECT_EQ(back.ThetaLow, texts.ThetaLow);
  EXPECT_EQ(back.ThetaHigh, texts.ThetaHigh);
  EXPECT_EQ(back.OmegaLow, texts.OmegaLow);
  EXPECT_EQ(back.OmegaHigh, texts.OmegaHigh);
  EXPECT_EQ(window_->Run()->Settings().ThetaLow, before.ThetaLow);
  EXPECT_EQ(window_->Run()->Settings().OmegaHigh, before.OmegaHigh);
}

// On a chaotic attractor no start settles and the whole picture is the unresolved colour: the
// status says why, so that it is not taken for a fault.
TEST_F(BasinsWindow, APictureWhereNoStartSettledSaysWhy) {
  TBasinTexts texts = Panel().Texts();
  texts.Quality = "2";
  texts.Frequency = "0.6666666666666666";
  texts.Amplitude = "1.15";
  SetGrid(texts, 6, 40);
  ComputeWithKey();
  EXPECT_TRUE(window_->Run()->Basin().Attractors.empty());
  const std::string status = window_->StatusText().toStdString();
  EXPECT_NE(status.find("no start settled"), std::string::npos) << status;
  EXPECT_NE(status.find("may be chaotic"), std::string::npos) << status;
}

TEST_F(BasinsWindow, SettingsThatMakeNoBasinShowTheToolsMessage) {
  Panel().ThetaLowEdit()->setText("2");
  Panel().ThetaHighEdit()->setText("1");
  Key(Qt::Key_F5);
  EXPECT_EQ(window_->Run(), nullptr);
  QString title;
  EXPECT_TRUE(test::CloseErrorBoxOf(window_, title).contains("--theta-range"));
}

}  // namespace
}  // namespace swaylab
