/// The plane window beside the main window under Qt's offscreen platform, used as a person uses
/// it: its key, F5, Esc, the close button, hovering, a click, its menu, a dragged box and the
/// saves, against swaylab-sweep's own files for the same plane.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QThread>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "ThreadCount.h"
#include "ToolRunner.h"
#include "WindowFixture.h"
#include "bifurcation/BifurcationWindow.h"
#include "bifurcation/SettingsPanel.h"
#include "planepicture/PlaneColours.h"
#include "planewindow/PlaneComputation.h"
#include "planewindow/PlanePanel.h"
#include "planewindow/PlanePointText.h"
#include "planewindow/PlaneView.h"
#include "planewindow/PlaneWindow.h"
#include "sweep/PlaneRecord.h"
#include "tools/sweep/SweepTool.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::Drag;
using test::SendCloseRequest;

// Opens the plane window from the main window by its key before each test and drives it with keys
// and mouse events. The window comes from form_ and is not deleted here. Key, Hover and
// SaveWithKey act as the user, while RunTool makes the files that the window's own are compared
// with.
class PlaneWindow : public test::Window {
 protected:
  // The base class has to go first, since form_ is used right after it.
  void SetUp() override {
    Window::SetUp();
    QTest::keyClick(form_->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    window_ = form_->PlaneWindow();
    ASSERT_NE(window_, nullptr);
    window_->SetThreads(2);
    // Takes the place of the file dialog and answers at once. It reads savePath_ at the moment of
    // the question, so a test sets the path before it presses the key.
    window_->SetSavePathAsker(
        [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
          answer({savePath_, question.Filters});
        });
    QApplication::processEvents();
  }
  void TearDown() override {
    QString title;
    // Closes an error box that a failed test may have left open, before the base class takes the
    // windows down. The title is not needed here.
    test::CloseErrorBoxOf(window_, title);
    Window::TearDown();
  }

  TPlanePanel& Panel() const { return *window_->Panel(); }

  /// A small plane: amplitude 1.0 … 1.5 across, frequency 0.6 … 0.7 up at q = 2, 20 drive
  /// periods of which 10 skipped, on the equation at 64 steps a period.
  static TPlaneSettings Small(int count = 6, int count2 = 4) {
    // Gives 6 x 4 = 24 points by default. The 188.496 s are 20 drive periods at a frequency of
    // 2/3; along the second axis they range from 18 at 0.6 to 21 at 0.7.
    TPlaneSettings s;
    s.Across.Varied = F::ForceAmplitude;
    s.Across.From = "1.0";
    s.Across.To = "1.5";
    s.Across.Count = count;
    s.Varied2 = F::DriveFrequency;
    s.From2 = "0.6";
    s.To2 = "0.7";
    s.Count2 = count2;
    // Replaces the whole set of texts, so the three fields changed below must be set after it.
    s.Across.Texts = DefaultFieldTexts();
    s.Across.Texts[static_cast<std::size_t>(F::QualityFactor)] = "2";
    s.Across.Texts[static_cast<std::size_t>(F::TotalSteps)] = "1884960";
    s.Across.Texts[static_cast<std::size_t>(F::SkippedSteps)] = "942480";
    s.Across.Engine = {TEngine::Ode, 64};
    return s;
  }

  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // The main window or a diagram may be the active one, and the window's shortcuts need it to be
    // active. The events are processed so that the activation has taken effect before the key is
    // sent.
    if (QApplication::activeWindow() != window_) {
      window_->activateWindow();
      QApplication::processEvents();
    }
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }

  // Keeps the event loop turning until the computation ends or `limit` seconds have passed.
  // Reaching the limit is no failure here, so callers check the outcome themselves.
  void WaitWhileComputing(double limit = 300) {
    QElapsedTimer waited;
    waited.start();
    while (window_->IsComputing() && waited.elapsed() < limit * 1000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    // One more tick by hand, so that the checks that follow do not depend on another turn of the
    // event loop.
    window_->Tick();
  }

  /// The settings into the panel, F5, and the plane to its end.
  void ComputeWithKey(const TPlaneSettings& settings) {
    // An ASSERT in this helper ends the helper alone; the calling test goes on unless it checks
    // for that.
    Panel().SetSettings(settings);
    Key(Qt::Key_F5);
    ASSERT_NE(window_->Computation(), nullptr) << window_->StatusText().toStdString();
    WaitWhileComputing();
    ASSERT_TRUE(window_->Computation()->Results().Complete())
        << window_->StatusText().toStdString();
  }

  /// The pointer moved over a position of the view, as the window system tells it.
  void Hover(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, window_->View()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent returns after the view has handled the move, so PointText can be read straight
    // away.
    QApplication::sendEvent(window_->View(), &move);
  }

  // This and Plane() go through the current computation, so a plane must have been started first.
  // Starting another may replace what the references point to, so copy what has to outlast it.
  const TPlaneResults& Results() const { return window_->Computation()->Results(); }
  const TCheckedPlane& Plane() const { return window_->Computation()->Plane(); }

  std::string SaveWithKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& name) {
    // The path must be set before the key, because the asker reads it while the key is being
    // handled.
    savePath_ = folder_.filePath(name);
    Key(key, modifiers);
    return test::ReadFile(savePath_.toStdString());
  }

  /// swaylab-sweep run on a plane's settings, writing the outputs.
  static void RunTool(const TPlaneSettings& settings, const TPlaneOutputs& outputs) {
    // Turns the settings into the tool's own options. One thread is used against the window's two,
    // so equal files also show that the thread count does not matter.
    std::vector<std::string> arguments = PlaneArguments(settings, outputs);
    arguments.insert(arguments.end(), {"--threads", "1"});
    const test::TToolResult result = test::RunToolEntry(
        [](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
          TProcessTransport alone;
          return RunSweepTool(argc, argv, out, err, alone);
        },
        "swaylab-sweep", arguments);
    ASSERT_EQ(result.Status, 0) << result.Err;
  }

  // Set in SetUp from form_, which hands out the window.
  TPlaneWindow* window_ = nullptr;
  QTemporaryDir folder_;
  QString savePath_;
};

TEST_F(PlaneWindow, TheKeyOpensItAndThePointsFillThePictureAsTheyCome) {
  EXPECT_TRUE(window_->isVisible());
  EXPECT_TRUE(window_->windowTitle().startsWith("Parameter plane"));
  ComputeWithKey(Small());
  EXPECT_TRUE(window_->StatusText().startsWith("Done in")) << window_->StatusText().toStdString();
  EXPECT_EQ(window_->windowTitle(), "Parameter plane: amplitude × frequency");
  // Every cell of the view has its point's colour.
  const QImage picture = window_->View()->Picture();
  // The chaos shades depend on the largest lambda1 of the plane, so the top is taken from the
  // complete results, as the finished picture needs.
  const double top = ChaosLambdaTop(Results());
  for (std::size_t p = 0; p < Results().Size(); ++p) {
    SCOPED_TRACE(p);
    const QPoint centre = window_->View()->CellCentre(p);
    // CellCentre and PointAt have to undo each other, since the hover, click and drag tests rely
    // on both.
    EXPECT_EQ(window_->View()->PointAt(centre), p);
    // Masks out the alpha byte, so that only red, green and blue are compared.
    EXPECT_EQ(picture.pixel(centre) & 0xFFFFFF,
              PlanePointColour(Results().Point(p), top).rgb() & 0xFFFFFF);
  }
}

TEST_F(PlaneWindow, HoveringAPointShowsItsParametersAndTheToolsMeasures) {
  ComputeWithKey(Small());
  // The tool's row of the point: value,value2,lambda1,lambda1_error,lambda2,sum_check,period,...
  const std::string csv = Results().MeasuresCsv();
  // The first point, one inside the plane (i = 3, j = 1) and the last of the 24.
  for (const std::size_t p : {std::size_t{0}, std::size_t{9}, std::size_t{23}}) {
    SCOPED_TRACE(p);
    Hover(window_->View()->CellCentre(p));
    const QString text = window_->PointText();
    EXPECT_EQ(text, PlanePointText(Results(), p));
    // The results are complete at this point, so the point exists and can be dereferenced.
    const TPlanePoint& point = *Results().Point(p);
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("amplitude = %1, frequency = %2")
                            .arg(QString::fromStdString(Plane().Text(static_cast<int>(p % 6))),
                                 QString::fromStdString(Plane().Text2(static_cast<int>(p / 6))))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8(VerdictName(point.Measures.Verdict).data())));
    EXPECT_TRUE(text.contains(point.Measures.Period > 0
                                  ? QStringLiteral("period %1").arg(point.Measures.Period)
                                  : QStringLiteral("no period")));
    EXPECT_TRUE(text.contains(QStringLiteral(" /s")));
  }
  // Off the plane, nothing.
  Hover(QPoint(2, 2));
  EXPECT_EQ(window_->PointText(), "");
}

TEST_F(PlaneWindow, AClickSendsThePointsTenTextsToTheMainWindow) {
  ComputeWithKey(Small());
  // Point 7 is i = 1, j = 1 and point 22 is i = 4, j = 3, so both axes change between the clicks.
  for (const std::size_t p : {std::size_t{7}, std::size_t{22}}) {
    QTest::mouseClick(window_->View(), Qt::LeftButton, {}, window_->View()->CellCentre(p));
    const TFieldTexts texts = Plane().Texts(p);
    for (const auto& info : kParameterFields)
      EXPECT_EQ(Edit(info.Field)->text().toStdString(), texts[static_cast<std::size_t>(info.Field)])
          << ParameterName(info.Field);
  }
  // The last click was on point 22, whose index along the amplitude is 22 % 6 = 4.
  EXPECT_EQ(Edit(F::ForceAmplitude)->text().toStdString(), Plane().Text(4));
  EXPECT_TRUE(window_->StatusText().contains("put into the main window"));
}

TEST_F(PlaneWindow, ItsMenuOpensThePointsBifurcationDiagramAlongEitherAxis) {
  ComputeWithKey(Small());
  const std::size_t p = 8;  // i = 2, j = 1
  for (int axis = 0; axis < 2; ++axis) {
    SCOPED_TRACE(axis);
    // A new menu is made for each pass and the caller has to delete it. Its actions are triggered
    // directly, without showing it.
    QMenu* menu = window_->PointMenu(p);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[2]->text(), "Bifurcation diagram along amplitude");
    EXPECT_EQ(actions[3]->text(), "Bifurcation diagram along frequency");
    actions[2 + axis]->trigger();
    delete menu;
    TBifurcationWindow* bifurcation = form_->BifurcationWindow();
    ASSERT_NE(bifurcation, nullptr);
    EXPECT_TRUE(bifurcation->isVisible());
    const TDiagramSettings settings = bifurcation->Panel()->Settings();
    EXPECT_EQ(settings.Varied, axis == 0 ? F::ForceAmplitude : F::DriveFrequency);
    // The diagram takes over the plane's whole range on the chosen axis, not a stretch around the
    // point.
    EXPECT_EQ(settings.From, axis == 0 ? "1.0" : "0.6");
    EXPECT_EQ(settings.To, axis == 0 ? "1.5" : "0.7");
    // The other parameter at the point's value.
    const F other = axis == 0 ? F::DriveFrequency : F::ForceAmplitude;
    EXPECT_EQ(settings.Texts[static_cast<std::size_t>(other)],
              Plane().Texts(p)[static_cast<std::size_t>(other)]);
    EXPECT_TRUE(bifurcation->IsComputing());
    // Ends the diagram's computation before the next pass opens one along the other axis.
    bifurcation->Stop();
  }
}

TEST_F(PlaneWindow, ADraggedBoxZoomsToItsPointsAndBackspaceGoesBack) {
  ComputeWithKey(Small());
  // Copies the texts, because the drag replaces the plane they come from. They are taken from the
  // plane rather than typed in: four frequencies from 0.6 to 0.7 lie a third of 0.1 apart, which
  // has no short decimal form.
  const std::string from = Plane().Text(1), to = Plane().Text(4), from2 = Plane().Text2(1),
                    to2 = Plane().Text2(3);
  TPlaneView* view = window_->View();
  // From point (1, 3) to point (4, 1): i = 1 … 4, j = 1 … 3.
  Drag(view, view->CellCentre(3 * 6 + 1), view->CellCentre(1 * 6 + 4));
  WaitWhileComputing();
  EXPECT_EQ(window_->ZoomDepth(), 1u);
  const TPlaneSettings& zoomed = Plane().Settings();
  EXPECT_EQ(zoomed.Across.From, from);
  EXPECT_EQ(zoomed.Across.To, to);
  EXPECT_EQ(zoomed.From2, from2);
  EXPECT_EQ(zoomed.To2, to2);
  // The counts stay the same, so a zoom refines the grid: six amplitudes now span 1.1 to 1.4, 0.06
  // apart instead of 0.1.
  EXPECT_EQ(zoomed.Across.Count, 6);
  EXPECT_EQ(zoomed.Count2, 4);
  EXPECT_EQ(Panel().Axis(0).From->text().toStdString(), from);
  EXPECT_TRUE(Results().Complete());

  Key(Qt::Key_Backspace);
  // Going back is waited for like a new plane before the old bounds are checked.
  WaitWhileComputing();
  EXPECT_EQ(window_->ZoomDepth(), 0u);
  EXPECT_EQ(Plane().Settings().Across.From, "1.0");
  EXPECT_EQ(Plane().Settings().To2, "0.7");
}

TEST_F(PlaneWindow, ItsSavesAreSwaylabSweepsFilesForTheSamePlane) {
  ComputeWithKey(Small());
  const QString csvPath = folder_.filePath("plane.csv"), jsonPath = folder_.filePath("plane.json"),
                pngPath = folder_.filePath("plane.png");
  // The measures and record as one command writes them, the picture as another.
  for (const TPlaneOutputs& outputs :
       {TPlaneOutputs{csvPath.toStdString(), "", jsonPath.toStdString(), {}},
        TPlaneOutputs{"", pngPath.toStdString(), "", {}}})
    ASSERT_NO_FATAL_FAILURE(RunTool(Plane().Settings(), outputs));
  const std::string csv = test::ReadFile(csvPath.toStdString());
  const std::string json = test::ReadFile(jsonPath.toStdString());
  const std::string png = test::ReadFile(pngPath.toStdString());
  // The tool's files are now in memory and are removed, so what is read from the same paths below
  // was written by the window. The paths must match because the record contains its command and
  // with it the file names.
  for (const QString& path : {csvPath, jsonPath, pngPath}) QFile::remove(path);

  EXPECT_EQ(SaveWithKey(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, "plane.csv"), csv);
  // Saving the measures writes the record beside them under the same base name, so no second save
  // is needed.
  EXPECT_EQ(test::ReadFile(jsonPath.toStdString()), json);
  EXPECT_EQ(SaveWithKey(Qt::Key_S, Qt::ControlModifier, "plane.png"), png);
  // A name ending in .pdf: the picture's page, 1200 x 800 pixels at 96 to the inch.
  const std::string pdf = SaveWithKey(Qt::Key_S, Qt::ControlModifier, "plane.pdf");
  EXPECT_EQ(test::PdfPageSize(pdf), QSizeF(900, 600));
  EXPECT_FALSE(test::HasLossyImage(pdf));
}

TEST_F(PlaneWindow, ItsContinuationBoxComputesSwaylabSweepsContinuationPlane) {
  ComputeWithKey(Small());
  // Kept as a copy, to show further down that continuation changes the measures and is not merely
  // noted in the record.
  const std::string fromTheStart = Results().MeasuresCsv();
  QCheckBox* box = Panel().Continuation();
  // Clicks near the left edge, on the box itself, because the middle of a wide check box can lie
  // beyond its label, where a click does nothing.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  ASSERT_TRUE(box->isChecked());
  Key(Qt::Key_F5);
  WaitWhileComputing();
  ASSERT_TRUE(Results().Complete()) << window_->StatusText().toStdString();

  // Built afresh instead of read back from the panel, so that a tick that failed to reach the
  // settings shows up as a difference.
  TPlaneSettings continued = Small();
  continued.Continuation = true;
  const QString csvPath = folder_.filePath("plane.csv"), jsonPath = folder_.filePath("plane.json");
  ASSERT_NO_FATAL_FAILURE(
      RunTool(continued, {csvPath.toStdString(), "", jsonPath.toStdString(), {}}));
  const std::string csv = test::ReadFile(csvPath.toStdString());
  const std::string json = test::ReadFile(jsonPath.toStdString());
  EXPECT_NE(csv, fromTheStart);
  EXPECT_NE(json.find("continuation"), std::string::npos) << json;
  for (const QString& path : {csvPath, jsonPath}) QFile::remove(path);
  EXPECT_EQ(SaveWithKey(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, "plane.csv"), csv);
  EXPECT_EQ(test::ReadFile(jsonPath.toStdString()), json);

  for (QAction* action : window_->findChildren<QAction*>())
    if (action->text() == "Copy swaylab-sweep command") action->trigger();
  // The spaces on both sides make sure the option stands as a word of its own with more of the
  // command after it.
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(" --continuation "))
      << QGuiApplication::clipboard()->text().toStdString();
}

TEST_F(PlaneWindow, BadSettingsAndAnUnwritableFileAreToldAndLoseNothing) {
  ComputeWithKey(Small());
  // The address of the computation on show. Refused settings must leave this very object in place,
  // not an equal one made again.
  const TPlaneComputation* shown = window_->Computation();
  TPlanePanel& panel = Panel();
  // Each case spoils one thing in settings that are otherwise good, then names a piece of the
  // expected message. For the limit on points, 2049 x 2048 is 4196352, one column more than the
  // 4194304 allowed.
  const struct {
    const char* Name;
    std::function<void(TPlaneSettings&)> Spoil;
    const char* Said;
    QWidget* Input;  // that gets the focus
  } cases[] = {
      {"the same parameter on both axes", [](TPlaneSettings& s) { s.Varied2 = F::ForceAmplitude; },
       "amplitude", panel.Axis(1).Field},
      {"an empty range", [](TPlaneSettings& s) { s.From2 = ""; }, "the second axis",
       panel.Axis(1).From},
      {"a bound that does not convert", [](TPlaneSettings& s) { s.Across.To = "x"; },
       "the first axis", panel.Axis(0).To},
      {"a fixed field that does not convert",
       [](TPlaneSettings& s) { s.Across.Texts[static_cast<std::size_t>(F::QualityFactor)] = "q"; },
       "quality", panel.Field(F::QualityFactor)},
      {"too many points", [](TPlaneSettings& s) { s.Across.Count = 2049, s.Count2 = 2048; },
       "4194304", panel.Axis(1).Count},
      {"continuation on the map",
       [](TPlaneSettings& s) {
         s.Continuation = true;
         s.Across.Engine = {TEngine::Map};
       },
       "Continue each point from its neighbour: continuation", panel.Continuation()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlaneSettings settings = Small();
    c.Spoil(settings);
    Panel().SetSettings(settings);
    Key(Qt::Key_F5);
    EXPECT_EQ(window_->Computation(), shown);
    EXPECT_TRUE(Results().Complete());
    EXPECT_TRUE(window_->StatusText().startsWith("Nothing computed: "));
    // The window's focus, given back once the box closes (a spin box's is its text's).
    QWidget* focus = window_->focusWidget();
    EXPECT_TRUE(focus == c.Input || c.Input->isAncestorOf(focus));
    QString title;
    // Closing the box also clears the way for the next case, which needs the keyboard again.
    const QString said = test::CloseErrorBoxOf(window_, title);
    EXPECT_TRUE(said.contains(c.Said)) << said.toStdString();
  }
  // A file that cannot be written: the box says why, nothing is left behind.
  const QString missing = folder_.filePath("no-such-folder/plane.csv");
  // The folder does not exist, so the file cannot be created. SaveWithKey is not used because
  // there is no file to read back.
  savePath_ = missing;
  Key(Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
  QString title;
  const QString said = test::CloseErrorBoxOf(window_, title);
  EXPECT_TRUE(said.contains("Cannot save")) << said.toStdString();
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(window_->Computation(), shown);
}

TEST_F(PlaneWindow, EscAndTheCloseButtonStopTheThreadsAndKeepThePointsDone) {
  // Counted before this test starts a computation, so an equal count later means that the worker
  // threads have ended.
  const int before = test::OwnThreadCount();
  const struct {
    const char* Name;
    std::function<void()> Stop;
    bool Visible;
  } cases[] = {{"Esc", [this] { Key(Qt::Key_Escape); }, true},
               {"close button", [this] { SendCloseRequest(window_->windowHandle()); }, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Makes each case start from an open window, whatever the case before it did to it.
    window_->Open();
    // Far too many points to finish: 200 × 200 of 20 periods.
    Panel().SetSettings(Small(200, 200));
    Key(Qt::Key_F5);
    ASSERT_TRUE(window_->IsComputing());
    QElapsedTimer waited;
    waited.start();
    // Waits until some points are done, so that there is something to keep. If the two minutes run
    // out, the count checked after the stop fails.
    while (window_->Computation()->Done() < 20 && waited.elapsed() < 120000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    c.Stop();
    WaitWhileComputing(60);
    EXPECT_FALSE(window_->IsComputing());
    EXPECT_EQ(window_->isVisible(), c.Visible);
    EXPECT_GE(Results().Done(), 20u);
    EXPECT_FALSE(Results().Complete());
    EXPECT_TRUE(window_->StatusText().startsWith("Stopped:"))
        << window_->StatusText().toStdString();
    EXPECT_TRUE(window_->windowTitle().endsWith("(stopped)"));
    EXPECT_EQ(test::OwnThreadCount(), before);
  }
  // Closing the plane window must not take the main window with it.
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(PlaneWindow, APresetComputesAtOnceAndItsRangesShow) {
  window_->ApplyPreset(0);
  ASSERT_TRUE(window_->IsComputing());
  EXPECT_EQ(Plane().Settings().Varied2, F::DriveFrequency);
  EXPECT_EQ(Plane().Settings().Across.Engine.Engine, TEngine::Ode);
  // The preset's plane is not needed to its end. No waiting follows, so Stop itself has to leave
  // the computation ended.
  window_->Stop();
  EXPECT_FALSE(window_->IsComputing());
}

}  // namespace
}  // namespace swaylab
