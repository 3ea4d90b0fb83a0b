/*
 * Runs a computation over a plane of two varied parameters and ties it to a settings panel, a
 * clickable view, a frame of commands and the status bar. Compute() turns the panel's settings
 * into a computation object; Tick() then keeps taking in finished points, repaints the view and
 * reports progress until the end is announced. computation_ is null until the first Compute() that
 * succeeds, and the view holds a pointer into its results, so the two must change together. Zoom()
 * and Back() rewrite the panel's ranges and compute again, with zooms_ as the stack of ranges to
 * return to. Picking, bifurcation diagrams and saving read the plane that was computed, not what
 * the panel holds now.
 */
#include "PlaneWindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>
#include <QStatusBar>

#include "PlaneComputation.h"
#include "PlanePanel.h"
#include "PlanePointText.h"
#include "PlanePresets.h"
#include "planepicture/PlanePicture.h"
#include "platform/canvas/PngEncoding.h"
#include "platform/window/ComputationFrame.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/FitToScreen.h"
#include "platform/window/OpenOrRaise.h"
#include "platform/window/SidePanelLayout.h"
#include "runtime/OutputFile.h"
#include "sweep/PlaneRecord.h"

namespace swaylab {
namespace {

/// About thirty redraws a second at most.
constexpr int kTickMilliseconds = 33;
/// The time a tick may spend keeping points, so that the window keeps answering.
constexpr auto kDrainSlice = std::chrono::milliseconds(10);

QString Text(const std::string& text) { return QString::fromStdString(text); }
// The name is read up to its terminating zero, so ParameterName() must return text that ends in
// one.
QString Name(TParameterField field) { return QString::fromUtf8(ParameterName(field).data()); }

/// The record beside a CSV: NAME.json for NAME.csv, the name with ".json" added otherwise.
QString RecordPathBeside(const QString& path) {
  // The match ignores case: run.CSV gives run.json, while run.txt becomes run.txt.json.
  if (path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
    return path.left(path.size() - 4) + QStringLiteral(".json");
  return path + QStringLiteral(".json");
}

}  // namespace

// The parts are built in the order they depend on each other: panel and view, then the frame whose
// commands use them, then the save action on the status bar. UpdateActions() has to follow
// CreateFrame() because it dereferences frame_. Nothing is computed here, so the view starts with
// its hint.
TPlaneWindow::TPlaneWindow(TMainWindowLink mainWindow, TBifurcationOpener openBifurcation,
                           QWidget* parent)
    : QMainWindow(parent),
      mainWindow_(std::move(mainWindow)),
      openBifurcation_(std::move(openBifurcation)) {
  setObjectName("Plane");
  // Closing the main window ends the program, whether this window is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);

  panel_ = new TPlanePanel;
  panel_->SetComputeAsked([this] { Compute(); });
  view_ = new TPlaneView;
  view_->SetHint(
      QStringLiteral("Press F5 or \"Compute\" to draw the plane, or pick a preset.\n\n"
                     "Hover a point for its measures; click it to put it into the main window,\n"
                     "right-click for its bifurcation diagrams; drag a box to zoom, "
                     "Backspace to go back."));
  view_->SetHovered([this](std::optional<std::size_t> point) { ShowPoint(point); });
  view_->SetPicked([this](std::size_t point) { PickPoint(point); });
  // popup() returns at once and the menu deletes itself on closing, so no pointer to it is kept.
  view_->SetMenuAsked([this](std::size_t point, QPoint at) { PointMenu(point)->popup(at); });
  view_->SetZoomed([this](const TPlaneBox& box) { Zoom(box); });
  SetSidePanelBeside(*this, panel_, view_);

  CreateFrame();
  save_ = std::make_unique<TSaveAction>(*this, TSaveModality::Window, statusBar());
  resize(1180, 760);
  FitToScreen(*this);
  UpdateActions();
  UpdateTitle();
}

// Defaulted here rather than in the header, where the frame and the computation are only
// forward-declared: unique_ptr needs their complete types to destroy them.
TPlaneWindow::~TPlaneWindow() = default;

// Creates the frame with its texts and its four callbacks, registers the commands, and last hands
// the resulting actions to Arrange(), which needs them all to exist. The callbacks capture this
// and look up computation_ when they run, so they stay valid when a new computation replaces the
// old one.
void TPlaneWindow::CreateFrame() {
  frame_ = std::make_unique<TComputationFrame>(
      *this,
      TComputationNames{
          .ToolBar = QStringLiteral("Plane"),
          .ToolBarName = QStringLiteral("PlaneToolBar"),
          .ComputeTip = QStringLiteral("Run every point of the plane and draw it"),
          .StopTip = QStringLiteral("Stop the computation; the points done stay drawn"),
          .BackTip = QStringLiteral("Return to the ranges before the last zoom"),
          .ProgressName = QStringLiteral("PlaneProgress"),
          .ProgressTip = QStringLiteral("The work done: the points finished and those running"),
          .TimeTip = QStringLiteral("Points done, time elapsed and time left"),
          .TickMilliseconds = kTickMilliseconds},
      TComputationSlots{.Compute = [this] { Compute(); },
                        .Stop = [this] { Stop(); },
                        .Back = [this] { Back(); },
                        .Tick = [this] { Tick(); }});
  TComputationFrame& frame = *frame_;
  QAction* take =
      frame.Command(QStyle::SP_BrowserReload, QStringLiteral("Take from main window"),
                    QStringLiteral("Read the main window's ten fields into the fixed parameters"),
                    {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { TakeFromMainWindow(); });
  QAction* savePicture =
      frame.Command(QStyle::SP_DialogSaveButton, QStringLiteral("Save picture…"),
                    QStringLiteral("Save the plane as swaylab-sweep --png draws it: 1200 × 800, "
                                   "with axes, caption and legend"),
                    {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SavePicture(); });
  QAction* saveMeasures = frame.Command(
      QStyle::SP_FileDialogDetailedView, QStringLiteral("Save measures and record…"),
      QStringLiteral("Save each point's measures as CSV, as swaylab-sweep --measures writes "
                     "them, and beside it the JSON record of --metadata"),
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M)}, [this] { SaveMeasures(); });
  QAction* copyCommand = frame.Command(
      QStyle::SP_FileLinkIcon, QStringLiteral("Copy swaylab-sweep command"),
      QStringLiteral("Copy the command that computes this plane in a terminal"), {}, [this] {
        // The settings are read from the panel when the command is triggered, so the text
        // describes what Compute() would start at that moment, including edits made since the
        // plane was drawn.
        QString command = QStringLiteral("swaylab-sweep");
        for (const std::string& argument :
             PlaneArguments(panel_->Settings(), {"plane.csv", "", "", {}}))
          command += ' ' + Text(argument);
        QGuiApplication::clipboard()->setText(command);
        statusBar()->showMessage(QStringLiteral("Copied: ") + command, 5000);
      });
  // Each preset's action captures its index by value, as the loop variable is gone by the time the
  // action is triggered.
  QList<QAction*> presets;
  for (std::size_t i = 0; i < kPlanePresets.size(); ++i)
    presets << frame.Command(
        QStyle::SP_FileDialogContentsView, QString::fromUtf8(kPlanePresets[i].Name),
        QString::fromUtf8(kPlanePresets[i].Tip), {}, [this, i] { ApplyPreset(i); });
  frame.Arrange({.BarSaves = {savePicture, saveMeasures},
                 .FileSaves = {savePicture, saveMeasures},
                 .MenuTitle = QStringLiteral("P&lane"),
                 .Take = take,
                 .Copy = copyCommand,
                 .Presets = presets});

  pointLabel_ = new QLabel;
  pointLabel_->setObjectName("PointLabel");
  pointLabel_->setToolTip(
      QStringLiteral("The point under the pointer: its parameters and measures"));
  // A permanent widget is not covered by showMessage(), so the point's line and the passing
  // messages can be read side by side.
  statusBar()->insertPermanentWidget(0, pointLabel_);
}

void TPlaneWindow::Open() {
  OpenOrRaise(*this, [] {});
}

// An ended computation stays in computation_ so that its points can still be shown, picked and
// saved; a non-null pointer alone therefore does not mean that work is going on.
bool TPlaneWindow::IsComputing() const { return computation_ != nullptr && !computation_->Ended(); }

void TPlaneWindow::ShowSettingsError(const QString& message, QWidget* input) {
  statusBar()->showMessage(QStringLiteral("Nothing computed: ") + message);
  QMessageBox* box = OpenErrorBox(this, message.toStdString());
  // A line edit also gets its text selected, so that typing replaces the bad value; another kind
  // of input, such as the continuation check box, gets the focus alone.
  const auto focus = [input] {
    input->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(input)) edit->selectAll();
  };
  focus();
  // The focus is set again once the box is closed, as the box can take it while open. Passing
  // input as the context object drops the connection if that widget is destroyed first.
  connect(box, &QMessageBox::finished, input, focus);
}

// The checks are made by the constructor of TPlaneComputation, which throws when the settings make
// no plane. Each handler below finds the input to blame, reports it and returns false before
// computation_ is touched. The new computation is moved into place only after it has been built
// whole.
bool TPlaneWindow::Compute() {
  const TPlaneSettings settings = panel_->Settings();
  std::unique_ptr<TPlaneComputation> computation;
  // The plane shown stays until the new one is checked: bad settings lose nothing.
  const auto& across = panel_->Axis(0);
  const auto& up = panel_->Axis(1);
  // Maps the bound named by an error to its widget on the given axis; whatever is neither From nor
  // To falls to the count.
  const auto bound = [](const TPlanePanel::TAxisInputs& axis, TSweepBound which) -> QWidget* {
    if (which == TSweepBound::From) return axis.From;
    if (which == TSweepBound::To) return axis.To;
    return axis.Count;
  };
  // Handlers are tried from top to bottom, so the general ERuntimeError stays last: further up it
  // would catch any of the specific errors derived from it, and the focus would land on the wrong
  // input.
  try {
    computation = std::make_unique<TPlaneComputation>(settings, threads_);
  } catch (const EPlaneError& error) {
    // A repeated parameter or an excess of points concerns both axes; the focus goes to the second
    // axis's input.
    switch (error.Refusal()) {
      case TPlaneRefusal::SameParameter:
        ShowSettingsError(Text(error.what()), up.Field);
        break;
      case TPlaneRefusal::TooManyPoints:
        ShowSettingsError(Text(error.what()), up.Count);
        break;
      case TPlaneRefusal::ContinuationOnMap: {
        QCheckBox* box = panel_->Continuation();
        ShowSettingsError(box->text() + QStringLiteral(": ") + Text(error.what()), box);
        break;
      }
    }
    return false;
  } catch (const ESecondAxisError& error) {
    ShowSettingsError(QStringLiteral("the second axis: ") + Text(error.what()),
                      bound(up, error.Bound()));
    return false;
  } catch (const ESweepBoundError& error) {
    ShowSettingsError(QStringLiteral("the first axis: ") + Text(error.what()),
                      bound(across, error.Bound()));
    return false;
  } catch (const EFieldError& error) {
    ShowSettingsError(Name(error.Field()) + QStringLiteral(": ") + Text(error.what()),
                      panel_->Field(error.Field()));
    return false;
  } catch (const ERuntimeError& error) {
    // This error names no field or bound, so the focus falls back to the start of the first axis.
    ShowSettingsError(Text(error.what()), across.From);
    return false;
  }
  // The view points into the results of the old computation, which the assignment below destroys.
  // It is detached first and then given the new results, so that it never holds a dangling
  // pointer.
  view_->Show(nullptr);
  computation_ = std::move(computation);
  view_->Show(&computation_->Results());
  frame_->Started();
  statusBar()->showMessage(QStringLiteral("Computing %1 points on %2…")
                               .arg(QLocale().toString(static_cast<qint64>(computation_->Count())),
                                    Text(EngineDescription(computation_->Engine()))));
  // Both updates ask IsComputing(), so they must come after computation_ has been replaced.
  UpdateActions();
  UpdateTitle();
  return true;
}

// Ticks at once after the stop, so that the last points, the closing message and the state of the
// commands do not wait for the timer.
void TPlaneWindow::Stop() {
  if (computation_ == nullptr) return;
  computation_->Stop();
  Tick();
}

// Takes in finished points for at most one slice of time, then brings the view, progress and title
// up to date. When Drain() returns true, another tick is requested soon, so a backlog is worked
// off in short slices between which the window can handle input.
void TPlaneWindow::Tick() {
  if (computation_ == nullptr) return;
  if (!computation_->Ended() && computation_->Drain(TPlaneComputation::TClock::now() + kDrainSlice))
    frame_->TickSoon();
  // Asked again after the drain, so that what is reported includes the work of this tick.
  const bool ended = computation_->Ended();
  view_->Refresh();
  const auto done = static_cast<qint64>(computation_->Done());
  const auto count = static_cast<qint64>(computation_->Count());
  const double elapsed = computation_->Elapsed(), fraction = computation_->Fraction();
  frame_->ShowProgress(
      fraction, ProgressLine(done, count, QStringLiteral("points"), elapsed, fraction, ended));
  UpdateTitle();
  // What follows scans all the points and sets the closing message, so it runs only when the frame
  // reports the end, not on each progress tick.
  if (!frame_->EndedNow(ended)) return;
  // After a stop some points may have no result, hence the test before Fault is read. Each faulted
  // point adds one to the sum.
  std::size_t faults = 0;
  const TPlaneResults& results = computation_->Results();
  for (std::size_t p = 0; p < results.Size(); ++p)
    faults += results.Point(p) && !results.Point(p)->Fault.empty();
  QString message = computation_->Stopped()
                        ? QStringLiteral("Stopped: %1 of %2 points done")
                              .arg(QLocale().toString(done), QLocale().toString(count))
                        : QStringLiteral("Done in %1").arg(DurationText(elapsed));
  if (faults > 0)
    message += QStringLiteral(" · %1 of them ended at a fault (black; hover for the error)")
                   .arg(QLocale().toString(static_cast<qint64>(faults)));
  statusBar()->showMessage(message);
  UpdateActions();
}

// Replaces the ranges by the values at the box's corner points and computes again. A range needs
// two different ends, so a box from column 3 to column 3 is refused, while 3 to 4 passes if it
// also spans two rows.
void TPlaneWindow::Zoom(const TPlaneBox& box) {
  if (computation_ == nullptr) return;
  if (box.I1 <= box.I0 || box.J1 <= box.J0) {
    statusBar()->showMessage(QStringLiteral("Drag a box over two points or more each way"), 3000);
    return;
  }
  // Both references lead into computation_, which a successful Compute() replaces, so they must
  // not be used after that call.
  const TCheckedPlane& plane = computation_->Plane();
  const TPlaneSettings& shown = plane.Settings();
  // Two sets of ranges are kept apart: the history gets those of the plane shown, while this copy
  // holds the panel's, which may have been edited since.
  const TPlaneSettings before = panel_->Settings();
  zooms_.push_back({shown.Across.From, shown.Across.To, shown.From2, shown.To2});
  // The values of the box's corner points, as the runs read them.
  panel_->SetRanges(plane.Text(box.I0), plane.Text(box.I1), plane.Text2(box.J0),
                    plane.Text2(box.J1));
  // On refusal the old plane is still shown, so the history entry is taken back and the panel gets
  // its earlier ranges again.
  if (!Compute()) {
    zooms_.pop_back();
    panel_->SetRanges(before.Across.From, before.Across.To, before.From2, before.To2);
  }
  UpdateActions();
}

void TPlaneWindow::Back() {
  if (zooms_.empty()) {
    statusBar()->showMessage(QStringLiteral("No zoom to go back from"), 3000);
    return;
  }
  // A copy, not a reference: pop_back() destroys the element.
  const TRanges ranges = zooms_.back();
  zooms_.pop_back();
  panel_->SetRanges(ranges.From, ranges.To, ranges.From2, ranges.To2);
  Compute();
  // Compute() returns without updating the actions when it refuses the settings, yet the stack has
  // become shorter and Back may have to be disabled.
  UpdateActions();
}

// Fills the panel only and starts no computation; the new values count from the next Compute().
void TPlaneWindow::TakeFromMainWindow() {
  TFieldTexts texts;
  // Each text goes into the slot numbered by its field's enum value, the same indexing that
  // PickPoint() reads with.
  for (const auto& info : kParameterFields)
    texts[static_cast<std::size_t>(info.Field)] = mainWindow_.FieldText(info.Field);
  panel_->SetFieldTexts(texts);
  statusBar()->showMessage(QStringLiteral("Took the main window's fields"), 3000);
}

void TPlaneWindow::PickPoint(std::size_t point) {
  if (computation_ == nullptr) return;
  const TFieldTexts texts = computation_->Plane().Texts(point);
  for (const auto& info : kParameterFields) {
    const std::string& text = texts[static_cast<std::size_t>(info.Field)];
    // Only texts that differ are written, so fields that already match are left untouched.
    if (mainWindow_.FieldText(info.Field) != text) mainWindow_.SetFieldText(info.Field, text);
  }
  statusBar()->showMessage(PlanePointPlace(computation_->Plane(), point) +
                               QStringLiteral(" put into the main window with the plane's "
                                              "other parameters: Run there"),
                           8000);
}

void TPlaneWindow::OpenBifurcationAlong(std::size_t point, int axis) {
  if (computation_ == nullptr || !openBifurcation_) return;
  const TCheckedPlane& plane = computation_->Plane();
  const TPlaneSettings& settings = plane.Settings();
  TDiagramSettings diagram;
  // Assigns just the TSweepSettings part of the diagram; whatever TDiagramSettings adds keeps its
  // defaults. The copy has to come first, since the lines below replace some of the copied values.
  static_cast<TSweepSettings&>(diagram) = settings.Across;
  diagram.Texts = plane.Texts(point);
  // For axis 0 the copy already holds the right parameter and range; for axis 1 they are swapped
  // for those of the second axis.
  if (axis == 1) {
    diagram.Varied = settings.Varied2;
    diagram.From = settings.From2;
    diagram.To = settings.To2;
  }
  // The count returns to a fresh diagram's default, so that the plane's number of columns is not
  // carried over.
  diagram.Count = TDiagramSettings{}.Count;
  openBifurcation_(diagram);
  statusBar()->showMessage(QStringLiteral("The bifurcation diagram along %1 at %2")
                               .arg(Name(diagram.Varied), PlanePointPlace(plane, point)),
                           8000);
}

// Builds the menu without showing it; the caller pops it up. Without a computation it comes back
// empty.
QMenu* TPlaneWindow::PointMenu(std::size_t point) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (computation_ == nullptr) return menu;
  const TPlaneSettings& settings = computation_->Plane().Settings();
  menu->addAction(QStringLiteral("Put into the main window"), this,
                  [this, point] { PickPoint(point); });
  menu->addSeparator();
  // The order matters: the index into this array is also the axis number given to
  // OpenBifurcationAlong(), 0 across and 1 up.
  const TParameterField axes[2] = {settings.Across.Varied, settings.Varied2};
  for (int axis = 0; axis < 2; ++axis)
    menu->addAction(QStringLiteral("Bifurcation diagram along %1").arg(Name(axes[axis])), this,
                    [this, point, axis] { OpenBifurcationAlong(point, axis); });
  return menu;
}

// An empty point clears the label, so that it does not go on describing a point the pointer has
// left.
void TPlaneWindow::ShowPoint(std::optional<std::size_t> point) {
  if (computation_ == nullptr || !point) {
    pointLabel_->clear();
    return;
  }
  pointLabel_->setText(PlanePointText(computation_->Results(), *point));
}

void TPlaneWindow::ApplyPreset(std::size_t index) {
  const TPlanePreset& preset = kPlanePresets.at(index);
  panel_->SetSettings(preset.Settings());
  // The stored ranges belong to the former settings and could apply to other parameters than the
  // preset's, so Back must not reach them.
  zooms_.clear();
  UpdateActions();
  // A running computation is not cut short by a preset: the panel is filled and the start is left
  // to the user.
  if (!IsComputing())
    Compute();
  else
    statusBar()->showMessage(QString::fromUtf8(preset.Name) +
                             QStringLiteral(": press F5 once the computation ends"));
}

void TPlaneWindow::SavePicture() {
  if (computation_ == nullptr) {
    statusBar()->showMessage(QStringLiteral("No picture yet: compute the plane first (F5)"), 5000);
    return;
  }
  // The picture as it is when asked, while the computation goes on.
  save_->SavePicture(QStringLiteral("plane.png"), QStringLiteral("Parameter plane"),
                     Snapshot(PlaneDrawing(computation_->Results())));
}

// Asks for a path and writes two files from the answer. The measures are read when the answer
// arrives, so points taken in while the dialog was open are included, whereas SavePicture() fixes
// its picture at the request.
void TPlaneWindow::SaveMeasures() {
  if (computation_ == nullptr) {
    statusBar()->showMessage(QStringLiteral("No measures yet: compute the plane first (F5)"), 5000);
    return;
  }
  const TPlaneComputation* computation = computation_.get();
  save_->Ask(QStringLiteral("Save measures and record"), QStringLiteral("plane.csv"),
             QStringLiteral("CSV files (*.csv)"), QString(),
             [this, computation](const TSaveAnswer& answer) {
               if (answer.Path.isEmpty()) return;
               // A plane computed again while the dialog was open has other points.
               if (computation != computation_.get()) {
                 OpenErrorBox(this, "Not saved: the plane was computed again meanwhile");
                 return;
               }
               const std::string csv = computation->Results().MeasuresCsv();
               const QString recordPath = RecordPathBeside(answer.Path);
               const std::string json = RunMetadataJson(
                   PlaneRecord(computation->Plane().Settings(),
                               {answer.Path.toStdString(), "", recordPath.toStdString(), {}}));
               // Makes the callback that writes one file. It holds its own copy of the bytes and
               // returns an empty string on success, the file's error otherwise.
               const auto writer = [](const std::string& bytes) {
                 return [bytes](TOutputFile& file) {
                   return file.Write(bytes) ? std::string() : file.Error();
                 };
               };
               // The record is written only after the CSV has succeeded, so a failed save leaves
               // no new record describing measures that were not written.
               if (save_->Write(answer.Path, writer(csv))) save_->Write(recordPath, writer(json));
             });
}

void TPlaneWindow::UpdateActions() { frame_->UpdateActions(IsComputing(), !zooms_.empty()); }

// Names the parameters of the computed plane, even if the panel has changed since. The percentage
// is cut, not rounded: a fraction of 0.999 shows as 99, so 100 appears only once the fraction
// reaches 1.
void TPlaneWindow::UpdateTitle() {
  QString title = QStringLiteral("Parameter plane");
  if (computation_ != nullptr) {
    const TPlaneSettings& s = computation_->Plane().Settings();
    title += QStringLiteral(": %1 × %2").arg(Name(s.Across.Varied), Name(s.Varied2));
    if (IsComputing())
      title += QStringLiteral(" (%1 %)").arg(static_cast<int>(100 * computation_->Fraction()));
    else if (computation_->Stopped())
      title += QStringLiteral(" (stopped)");
  }
  // Tick() comes here many times a second, so the title is set only when its text has changed.
  if (title != windowTitle()) setWindowTitle(title);
}

QString TPlaneWindow::StatusText() const { return statusBar()->currentMessage(); }
QString TPlaneWindow::PointText() const { return pointLabel_->text(); }

void TPlaneWindow::closeEvent(QCloseEvent* event) {
  // Closing stops the computation and waits for its threads; the points done stay.
  Stop();
  QMainWindow::closeEvent(event);
}

}  // namespace swaylab
