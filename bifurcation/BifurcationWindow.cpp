/*
 * Turns the panel's texts into a TDiagramComputation and draws its results while the workers still
 * run. Compute() checks the texts, replaces the computation and starts the frame, whose timer
 * calls Tick() to keep finished values, redraw and report the end. Zoom() and Back() set the
 * panel's range and vertical_, then go through Compute() like any other run. computed_ holds the
 * settings of the diagram on screen, which the panel's inputs may have moved away from, so picks,
 * zooms and the title read it instead of the panel. The view draws from results that computation_
 * owns, so it has to let go of them before a computation is replaced.
 */
#include "BifurcationWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <chrono>
#include <cmath>

#include "DiagramComputation.h"
#include "DiagramView.h"
#include "SettingsPanel.h"
#include "diagram/DiagramPicture.h"
#include "platform/canvas/PngEncoding.h"
#include "platform/window/ComputationFrame.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/FitToScreen.h"
#include "platform/window/OpenOrRaise.h"
#include "platform/window/SaveAction.h"
#include "platform/window/SidePanelLayout.h"
#include "platform/window/ZoomText.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"

namespace swaylab {
namespace {

/// At most about thirty redraws a second: the workers are not to wait for the picture.
constexpr int kTickMilliseconds = 33;
/// The time a tick may spend keeping the values finished, so that the window keeps answering
/// when many finish at once; those left are kept by the ticks that follow at once.
constexpr auto kDrainSlice = std::chrono::milliseconds(10);
/// The status line's note of the engine: nothing for the map, whose texts stay as they were.
QString EngineNote(const TEngineSettings& engine) {
  if (engine.Engine == TEngine::Map) return {};
  return QStringLiteral(" · ") + QString::fromStdString(EngineDescription(engine));
}

}  // namespace

// The callbacks given to the panel and the view capture this and act on members when the user does
// something, so they may be set before the frame and save_ exist.
TBifurcationWindow::TBifurcationWindow(TMainWindowLink mainWindow, QWidget* parent)
    : QMainWindow(parent), mainWindow_(std::move(mainWindow)) {
  setObjectName("Bifurcation");
  // Closing the main window ends the program, whether this window is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);

  panel_ = new TSettingsPanel;
  panel_->SetComputeAsked([this] { Compute(); });
  view_ = new TDiagramView;
  view_->SetHint(
      QStringLiteral("Press F5 or \"Compute\" to draw the diagram.\n\n"
                     "Hover a column for its values, drag a box to zoom, "
                     "Backspace to go back;\nclick a column to put its value "
                     "into the main window, double-click to run it there."));
  view_->SetPicked([this](int column, bool run) { PickColumn(column, run); });
  view_->SetZoomed([this](double from, double to, std::optional<TVerticalRange> vertical) {
    Zoom(from, to, vertical);
  });
  SetSidePanelBeside(*this, panel_, view_);

  // UpdateActions() at the end of the constructor goes through frame_, so the frame has to be
  // there first.
  CreateFrame();
  save_ = std::make_unique<TSaveAction>(*this, TSaveModality::Window, statusBar());

  TDiagramSettings settings;
  settings.From = WithDecimalSeparator("1.0");
  settings.To = WithDecimalSeparator("1.5");
  settings.Texts = DefaultFieldTexts();
  panel_->SetSettings(settings);
  resize(1180, 760);
  FitToScreen(*this);
  UpdateActions();
  UpdateTitle();
}

// The computation's workers end as it goes, before the view.
TBifurcationWindow::~TBifurcationWindow() = default;

// Each command's action is created here with a callback into this window, then Arrange() is told
// where the actions go. A new command needs both steps.
void TBifurcationWindow::CreateFrame() {
  frame_ = std::make_unique<TComputationFrame>(
      *this,
      TComputationNames{
          .ToolBar = QStringLiteral("Diagram"),
          .ToolBarName = QStringLiteral("DiagramToolBar"),
          .ComputeTip = QStringLiteral("Run every column's value and draw the diagram"),
          .StopTip = QStringLiteral("Stop the computation; the columns done stay"),
          .BackTip = QStringLiteral("Return to the range before the last zoom"),
          .ProgressName = QStringLiteral("DiagramProgress"),
          .ProgressTip = QStringLiteral("The work done: the columns finished and those running"),
          .TimeTip = QStringLiteral("Columns done, time elapsed and time left"),
          .TickMilliseconds = kTickMilliseconds},
      TComputationSlots{.Compute = [this] { Compute(); },
                        .Stop = [this] { Stop(); },
                        .Back = [this] { Back(); },
                        .Tick = [this] { Tick(); }});
  TComputationFrame& frame = *frame_;
  QAction* take =
      frame.Command(QStyle::SP_BrowserReload, QStringLiteral("Take from main window"),
                    QStringLiteral("Read the main window's fields into the run's texts"),
                    {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { TakeFromMainWindow(); });
  QAction* savePicture =
      frame.Command(QStyle::SP_DialogSaveButton, QStringLiteral("Save picture…"),
                    QStringLiteral("Save the diagram and the λ₁ strip as a PNG "
                                   "picture at the window's size"),
                    {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SavePicture(); });
  QAction* saveDesign =
      frame.Command(QStyle::SP_DialogSaveButton, QStringLiteral("Save picture at 1200 × 800…"),
                    QStringLiteral("Save the diagram as swaylab-sweep --png draws it: 1200 × 800, "
                                   "with a title and the fixed parameters"),
                    {}, [this] { SavePicture(true); });
  QAction* saveRows =
      frame.Command(QStyle::SP_FileIcon, QStringLiteral("Save rows…"),
                    QStringLiteral("Save the section rows of the columns done as CSV, as "
                                   "swaylab-sweep writes them"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveRows(); });
  QAction* saveMeasures =
      frame.Command(QStyle::SP_FileDialogDetailedView, QStringLiteral("Save measures…"),
                    QStringLiteral("Save each column's λ₁, λ₂, period and verdict as CSV, as "
                                   "swaylab-sweep --measures writes them"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}, [this] { SaveMeasures(); });
  QAction* copyCommand = frame.Command(
      QStyle::SP_FileLinkIcon, QStringLiteral("Copy swaylab-sweep command"),
      QStringLiteral("Copy the command that writes these rows in a terminal"), {}, [this] {
        // The arguments come from the panel as it stands, not from computed_, so edits made since
        // the last Compute() are in the copied command.
        QString command = QStringLiteral("swaylab-sweep");
        for (const std::string& argument : DiagramArguments(panel_->Settings()))
          command += ' ' + QString::fromStdString(argument);
        QGuiApplication::clipboard()->setText(command);
        statusBar()->showMessage(QStringLiteral("Copied: ") + command, 5000);
      });
  QAction* routeToChaos = frame.Command(
      QStyle::SP_FileDialogContentsView, QStringLiteral("Route to chaos (amplitude 1.0 – 1.5)"),
      QStringLiteral("The README's diagram: 800 amplitudes from 1.0 to 1.5, start "
                     "(−1.5707963, 0), 6,000,000 steps of which 2,000,000 skipped, one "
                     "point per crossing"),
      {}, [this] { ApplyRouteToChaos(); });
  // The 1200 × 800 picture is listed in FileSaves only; the other three saves are the same QAction
  // objects in both lists.
  frame.Arrange({.BarSaves = {savePicture, saveRows, saveMeasures},
                 .FileSaves = {savePicture, saveDesign, saveRows, saveMeasures},
                 .MenuTitle = QStringLiteral("&Diagram"),
                 .Take = take,
                 .Copy = copyCommand,
                 .Presets = {routeToChaos}});
}

// The callback drops TakeFromMainWindow()'s answer: when a text does not convert, that method has
// already shown the error box itself.
void TBifurcationWindow::Open() {
  OpenOrRaise(*this, [this] { TakeFromMainWindow(); });
}

// An ended computation stays in computation_, because its results are still drawn, picked from and
// saved; a pointer that is not null therefore does not mean that work is going on.
bool TBifurcationWindow::IsComputing() const {
  return computation_ != nullptr && !computation_->Ended();
}

void TBifurcationWindow::ShowSettingError(const ESettingError& error) {
  statusBar()->showMessage(QStringLiteral("Nothing computed: a text does not convert"));
  QMessageBox* box = OpenErrorBox(this, error.what());
  // The text that does not convert has the focus once the box is gone, selected to be retyped.
  panel_->FocusOn(error);
  // The error is captured by value: the reference belongs to the exception being handled, which is
  // gone by the time the box is closed. With panel_ as the context object, Qt drops the connection
  // if the panel is destroyed first.
  connect(box, &QMessageBox::finished, panel_, [this, error] { panel_->FocusOn(error); });
}

// The texts go into the panel before the check and stay there when it fails, so that the field to
// be focused shows the text that was refused. The check covers the whole of the panel's settings,
// so a range text that does not convert also makes this false.
bool TBifurcationWindow::TakeFromMainWindow() {
  TFieldTexts texts;
  for (const auto& info : kParameterFields)
    texts[static_cast<std::size_t>(info.Field)] = mainWindow_.FieldText(info.Field);
  panel_->SetFieldTexts(texts);
  try {
    CheckDiagramSettings(panel_->Settings());
  } catch (const ESettingError& error) {
    ShowSettingError(error);
    return false;
  }
  statusBar()->showMessage(QStringLiteral("Took the main window's fields"), 3000);
  return true;
}

// Everything that can refuse the settings happens before anything is replaced: when building the
// results throws ESettingError, the diagram shown, computed_ and a computation still running are
// left as they were. Zoom() relies on this to undo its step.
bool TBifurcationWindow::Compute() {
  TDiagramSettings settings = panel_->Settings();
  // The vertical range is kept by the window, not typed in the panel; an empty vertical_ asks for
  // none.
  settings.VerticalRange = vertical_;
  std::unique_ptr<TDiagramResults> results;
  try {
    results = std::make_unique<TDiagramResults>(settings, view_->LevelsWanted());
  } catch (const ESettingError& error) {
    ShowSettingError(error);
    return false;
  }
  // The view holds a plain pointer into the old computation's results, so it is cleared before
  // reset() frees them.
  if (computation_ != nullptr) {
    view_->Show(nullptr);
    computation_.reset();  // stops and joins a computation still going
  }
  computed_ = settings;
  // With no Engine function in the link, default engine settings are used. The computation keeps
  // its own copy, so Tick() and UpdateTitle() name the engine this diagram was started with, even
  // if the main window's choice changes later.
  const TEngineSettings engine = mainWindow_.Engine ? mainWindow_.Engine() : TEngineSettings{};
  computation_ = std::make_unique<TDiagramComputation>(std::move(results), threads_, engine);
  view_->Show(&computation_->Results());
  frame_->Started();
  statusBar()->showMessage(QStringLiteral("Computing…") + EngineNote(engine));
  UpdateActions();
  UpdateTitle();
  return true;
}

// The Tick() at the end draws and reports the stopped state at once instead of leaving it to the
// timer.
void TBifurcationWindow::Stop() {
  if (computation_ == nullptr) return;
  computation_->Stop();  // also joins the threads of one that has ended
  Tick();
}

void TBifurcationWindow::Tick() {
  if (computation_ == nullptr) return;
  // The values finished since, a slice at a time; more of them are kept by a tick at once.
  if (!computation_->Ended() &&
      computation_->Drain(TDiagramComputation::TClock::now() + kDrainSlice))
    frame_->TickSoon();
  // Read after the drain, which may have kept the last value; read before it, the end would be
  // noticed one tick late.
  const bool ended = computation_->Ended();
  view_->Refresh();
  const int done = computation_->Done(), count = computation_->Count();
  const double elapsed = computation_->Elapsed(), fraction = computation_->Fraction();
  frame_->ShowProgress(
      fraction, ProgressLine(done, count, QStringLiteral("columns"), elapsed, fraction, ended));
  UpdateTitle();
  // The lines above run on each tick; those below, which write the final message, run only when
  // EndedNow() says so.
  if (!frame_->EndedNow(ended)) return;
  int faults = 0;
  for (const TValueSummary& summary : computation_->Results().Summaries())
    faults += !summary.Fault.empty();
  // Stopped with 120 of 800 values kept, 2 of them with a fault, the line reads "Stopped: 120 of
  // 800 columns done", then the engine's note if there is one, then " · 2 of them ended at a
  // fault…".
  QString message = computation_->Stopped()
                        ? QStringLiteral("Stopped: %1 of %2 columns done").arg(done).arg(count)
                        : QStringLiteral("Done in %1").arg(DurationText(elapsed));
  message += EngineNote(computation_->Engine());
  if (faults > 0)
    message +=
        QStringLiteral(" · %1 of them ended at a fault (hover a column for its error)").arg(faults);
  statusBar()->showMessage(message);
  UpdateActions();
}

void TBifurcationWindow::Zoom(double from, double to, std::optional<TVerticalRange> vertical) {
  if (!computed_) return;
  // The panel's own range texts, which may differ from the computed ones, to be put back if the
  // zoom cannot be computed.
  const TDiagramSettings before = panel_->Settings();
  // One pixel of the diagram across, for the digits of the new bounds.
  const double pixel = (to - from) / std::max(view_->Layout().Diagram.width(), 1);
  std::string fromText = ZoomText(from, pixel), toText = ZoomText(to, pixel);
  // In a very narrow zoom both bounds can round to the same text, which would leave no range to
  // compute; FloatToStr() then writes them without regard to the pixel.
  if (fromText == toText) {
    fromText = FloatToStr(from);
    toText = FloatToStr(to);
  }
  // Pushed before Compute(), which overwrites computed_ with the new range. Zooming from 1.0 – 1.5
  // into 1.2 – 1.3 stores "1.0" and "1.5", which Back() later puts into the panel.
  zooms_.push_back({computed_->From, computed_->To, computed_->VerticalRange});
  // The range of the diagram shown is the one zoomed, whatever the inputs hold now.
  panel_->SetRange(fromText, toText);
  // A zoom across only keeps the vertical range of the diagram shown.
  vertical_ = vertical ? vertical : computed_->VerticalRange;
  // Another text in the panel may not convert; the old diagram then stays, so its range must not
  // remain on the stack as something to go back to.
  if (!Compute()) {
    zooms_.pop_back();
    panel_->SetRange(before.From, before.To);
  }
  UpdateActions();
}

void TBifurcationWindow::Back() {
  if (zooms_.empty()) {
    statusBar()->showMessage(QStringLiteral("No zoom to go back from"), 3000);
    return;
  }
  // A copy, since pop_back() destroys the element.
  const TZoom zoom = zooms_.back();
  zooms_.pop_back();
  panel_->SetRange(zoom.From, zoom.To);
  vertical_ = zoom.Vertical;
  Compute();
  // Compute() returns before its own UpdateActions() when a text does not convert, but the zoom is
  // already off the stack, so Back may have to be disabled here.
  UpdateActions();
}

// Works from computed_ and the computation's values, so the main window gets the run behind the
// column on screen even if the panel has been edited since. `column` must be an index of one of
// the diagram's values.
void TBifurcationWindow::PickColumn(int column, bool run) {
  if (computation_ == nullptr || !computed_) return;
  const std::string text = computation_->Results().Values().Text(column);
  // The column's run: its value, and the diagram's other texts.
  QStringList changed;
  for (const auto& info : kParameterFields) {
    const std::string wanted = info.Field == computed_->Varied
                                   ? text
                                   : computed_->Texts[static_cast<std::size_t>(info.Field)];
    // Fields that already hold the text are left alone, so that the message names just those that
    // changed; the varied one is left out of that list because the message opens with it.
    if (mainWindow_.FieldText(info.Field) == wanted) continue;
    mainWindow_.SetFieldText(info.Field, wanted);
    if (info.Field != computed_->Varied)
      changed << QString::fromUtf8(ParameterName(info.Field).data());
  }
  const TDiagramTexts texts = DiagramTexts(*computed_);
  QString message = QStringLiteral("%1 = %2 put into the main window")
                        .arg(texts.Across, QString::fromStdString(text));
  if (!changed.isEmpty())
    message += QStringLiteral(", with the diagram's %1").arg(changed.join(QStringLiteral(", ")));
  statusBar()->showMessage(message, 8000);
  // Last, when all the fields hold the column's texts.
  if (run) mainWindow_.RunAndRaise();
}

// Fills the panel without computing. The default texts are the base, with four of them replaced:
// each of the 800 amplitudes runs 6,000,000 steps, of which the last 4,000,000 can give points.
void TBifurcationWindow::ApplyRouteToChaos() {
  using F = TParameterField;
  TDiagramSettings settings;
  settings.Varied = F::ForceAmplitude;
  settings.From = WithDecimalSeparator("1.0");
  settings.To = WithDecimalSeparator("1.5");
  settings.Count = 800;
  settings.Texts = DefaultFieldTexts();
  const auto set = [&](F field, std::string_view text) {
    settings.Texts[static_cast<std::size_t>(field)] = WithDecimalSeparator(text);
  };
  set(F::ThetaStart, "-1.5707963");
  set(F::OmegaStart, "0");
  set(F::TotalSteps, "6000000");
  set(F::SkippedSteps, "2000000");
  settings.PerCrossing = true;
  panel_->SetSettings(settings);
  // Without this, the vertical range of an earlier zoom would be applied to the preset's diagram
  // by the next Compute().
  vertical_.reset();
  statusBar()->showMessage(
      QStringLiteral("Route to chaos: press F5 to compute (about 2 minutes on two cores)"));
}

// Before the first computation `results` is null, and the drawing is made with that null. Image
// has to be set before Snapshot() is given the drawing.
void TBifurcationWindow::SavePicture(bool designSize) {
  // The picture as it is when asked, while the computation goes on.
  const TDiagramResults* results = computation_ != nullptr ? &computation_->Results() : nullptr;
  TPictureDrawing drawing = designSize ? DesignDrawing(results)
                                       : DiagramDrawing(view_->size(), view_->font(), results, {});
  // The window's own picture keeps the screen's pixels in a PNG.
  if (!designSize) drawing.Image = [this] { return view_->Picture(); };
  save_->SavePicture(QStringLiteral("bifurcation.png"), QStringLiteral("Bifurcation diagram"),
                     Snapshot(drawing));
}

// The callback runs once a path is chosen, and returns the error's text, empty for success. The
// captured pointer is compared with the current computation before it is used.
void TBifurcationWindow::SaveRows() {
  if (computation_ == nullptr) {
    statusBar()->showMessage(QStringLiteral("No rows yet: compute the diagram first (F5)"), 5000);
    return;
  }
  const TDiagramComputation* computation = computation_.get();
  save_->Save(QStringLiteral("Save rows"), QStringLiteral("bifurcation.csv"),
              QStringLiteral("CSV files (*.csv)"), [this, computation](TOutputFile& file) {
                // A computation started while the dialog was open has other rows.
                if (computation != computation_.get())
                  return std::string("the diagram was computed again meanwhile");
                const TSweepResults& results = computation->Results().Sweep();
                if (results.WriteRowsCsv([&](const std::string& text) { return file.Write(text); }))
                  return std::string();
                // Writing fails either because rows could not be kept or because the file refused
                // a piece; an empty RowsError() means the second.
                return results.RowsError().empty() ? file.Error() : results.RowsError();
              });
}

// Unlike the rows, the measures are built as one text and written in a single call.
void TBifurcationWindow::SaveMeasures() {
  if (computation_ == nullptr) {
    statusBar()->showMessage(QStringLiteral("No measures yet: compute the diagram first (F5)"),
                             5000);
    return;
  }
  const TDiagramComputation* computation = computation_.get();
  save_->Save(QStringLiteral("Save measures"), QStringLiteral("bifurcation-measures.csv"),
              QStringLiteral("CSV files (*.csv)"), [this, computation](TOutputFile& file) {
                if (computation != computation_.get())
                  return std::string("the diagram was computed again meanwhile");
                const std::string text = computation->Results().Sweep().MeasuresCsv();
                return file.Write(text) ? std::string() : file.Error();
              });
}

// To be called after each change of the computing state or of zooms_, the two things it passes on.
void TBifurcationWindow::UpdateActions() { frame_->UpdateActions(IsComputing(), !zooms_.empty()); }

// The cast cuts the percentage down instead of rounding it: a fraction of 0.999 shows as 99 %.
// Tick() calls this often, so the title is set only when its text differs.
void TBifurcationWindow::UpdateTitle() {
  QString title = QStringLiteral("Bifurcation diagram");
  if (computed_) {
    title += QStringLiteral(": %1 from %2 to %3")
                 .arg(DiagramTexts(*computed_).Across, QString::fromStdString(computed_->From),
                      QString::fromStdString(computed_->To));
  }
  if (computation_ != nullptr && computation_->Engine().Engine == TEngine::Ode)
    title += QStringLiteral(" · the pendulum's equation");
  // The progress, seen in the task bar too.
  if (IsComputing())
    title += QStringLiteral(" (%1 %)").arg(static_cast<int>(100 * computation_->Fraction()));
  else if (computation_ != nullptr && computation_->Stopped())
    title += QStringLiteral(" (stopped)");
  if (title != windowTitle()) setWindowTitle(title);
}

// Empty once a message shown with a timeout has expired.
QString TBifurcationWindow::StatusText() const { return statusBar()->currentMessage(); }

void TBifurcationWindow::closeEvent(QCloseEvent* event) {
  // Closing stops the computation and waits for its threads; the columns done stay.
  Stop();
  QMainWindow::closeEvent(event);
}

}  // namespace swaylab
