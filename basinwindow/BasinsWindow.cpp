/*
 * Ties the settings panel, the picture, the legend and a background run into one window. Compute
 * reads the panel, replaces run_ and remembers the texts in computed_; from then on Tick copies
 * the run's progress into picture_ and, at the end, fills the legend and the status bar. Zooming,
 * going back and picking a start work on the computed basin, while the panel may already hold
 * other texts. The save commands need a run that went to its end. The widgets and picture_ are
 * used from the window's thread, and the workers are seen only through TBasinRun.
 */
#include "BasinsWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "BasinLegend.h"
#include "BasinPanel.h"
#include "BasinRun.h"
#include "BasinView.h"
#include "platform/canvas/PngEncoding.h"
#include "platform/window/ComputationFrame.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/FitToScreen.h"
#include "platform/window/OpenOrRaise.h"
#include "platform/window/SidePanelLayout.h"
#include "platform/window/ZoomText.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"
#include "runtime/Processors.h"
#include "sim/RunMetadata.h"
#include "tools/basins/BasinsPicture.h"

namespace swaylab {
namespace {

/// About twenty redraws a second: often enough to see the rows come, and a stop shown at once.
constexpr int kTickMilliseconds = 50;
/// The most threads, as swaylab-basins.
constexpr int kMostThreads = 1024;
/// The colour of a start not ended yet.
constexpr QRgb kNotYetColour = qRgb(64, 64, 64);

QString Text(const std::string& text) { return QString::fromStdString(text); }

/// The starts ended before the window says that none has settled.
constexpr std::int64_t kSayUnsettledAfter = 256;

/// Why every start may stay unresolved, and what to try.
QString UnsettledHint(const TBasinSettings& settings) {
  return QStringLiteral(
             "none has repeated a cycle of at most %1 drive periods within %2; the "
             "motion may be chaotic here. Try a preset, or more periods")
      .arg(kMostAttractorPeriod)
      .arg(QLocale().toString(settings.MaxPeriods));
}

}  // namespace

TBasinsWindow::TBasinsWindow(TMainWindowLink mainWindow, QWidget* parent)
    : QMainWindow(parent), mainWindow_(std::move(mainWindow)) {
  setObjectName("Basins");
  // Closing the main window ends the program, whether this window is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);

  panel_ = new TBasinPanel;
  panel_->SetComputeAsked([this] { Compute(); });
  legend_ = new TBasinLegend;
  auto* side = new QWidget;
  auto* sideLayout = new QVBoxLayout(side);
  sideLayout->setContentsMargins(0, 0, 0, 0);
  sideLayout->addWidget(panel_);
  // The stretch gives the legend the height that the panel leaves over.
  sideLayout->addWidget(legend_, 1);
  view_ = new TBasinView;
  view_->SetHint(
      QStringLiteral("Press F5 or \"Compute\" to compute the basins.\n\n"
                     "Click a start to put it into the main window;\n"
                     "drag a box to zoom, Backspace to go back."));
  view_->SetPicked([this](int i, int j) { PickStart(i, j); });
  view_->SetZoomed([this](const TBasinBox& box) { Zoom(box); });
  view_->SetHovered([this](int i, int j) { ShowPoint(i, j); });
  SetSidePanelBeside(*this, side, view_);

  // The frame must exist before UpdateActions below, which goes through frame_.
  CreateFrame();
  save_ = std::make_unique<TSaveAction>(*this, TSaveModality::Window, statusBar());
  resize(1100, 760);
  FitToScreen(*this);
  UpdateActions();
  UpdateTitle();
}

// The run's threads end as it goes.
TBasinsWindow::~TBasinsWindow() = default;

void TBasinsWindow::CreateFrame() {
  frame_ = std::make_unique<TComputationFrame>(
      *this,
      TComputationNames{
          .ToolBar = QStringLiteral("Basins"),
          .ToolBarName = QStringLiteral("BasinsToolBar"),
          .ComputeTip = QStringLiteral("Run every start of the grid and draw its basins"),
          .StopTip = QStringLiteral("Stop the computation; the starts done stay drawn"),
          .BackTip = QStringLiteral("Return to the ranges before the last zoom"),
          .ProgressName = QStringLiteral("BasinProgress"),
          .ProgressTip = QStringLiteral("The starts that have ended"),
          .TimeTip = QStringLiteral("Starts done, time elapsed and time left"),
          .TickMilliseconds = kTickMilliseconds},
      TComputationSlots{.Compute = [this] { Compute(); },
                        .Stop = [this] { Stop(); },
                        .Back = [this] { Back(); },
                        .Tick = [this] { Tick(); }});
  TComputationFrame& frame = *frame_;
  QAction* take =
      frame.Command(QStyle::SP_BrowserReload, QStringLiteral("Take from main window"),
                    QStringLiteral("Read q, ωD, g and the position from the main window"),
                    {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { TakeFromMainWindow(); });
  QAction* savePicture =
      frame.Command(QStyle::SP_DialogSaveButton, QStringLiteral("Save picture…"),
                    QStringLiteral("Save the basins as swaylab-basins --png draws them: a PNG "
                                   "picture with axes and the attractors' legend"),
                    {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { SavePicture(); });
  QAction* saveLabels =
      frame.Command(QStyle::SP_FileIcon, QStringLiteral("Save labels…"),
                    QStringLiteral("Save theta0,omega0,label for every start as CSV, as "
                                   "swaylab-basins --labels writes them"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveLabels(); });
  QAction* saveRecord =
      frame.Command(QStyle::SP_FileDialogDetailedView, QStringLiteral("Save record…"),
                    QStringLiteral("Save the JSON record of the attractors and diagnostics, as "
                                   "swaylab-basins --json writes it"),
                    {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)}, [this] { SaveRecord(); });
  QAction* copyCommand = frame.Command(
      QStyle::SP_FileLinkIcon, QStringLiteral("Copy swaylab-basins command"),
      QStringLiteral("Copy the command that computes these basins in a terminal"), {}, [this] {
        // The command is made from the panel's present texts, which may differ from the basin
        // drawn. It names no number of threads, as BasinArguments leaves that out.
        QString command = Text(std::string(kBasinsToolName));
        for (const std::string& argument : BasinArguments(panel_->Texts()))
          command += ' ' + Text(argument);
        QGuiApplication::clipboard()->setText(command);
        statusBar()->showMessage(QStringLiteral("Copied: ") + command, 5000);
      });
  QAction* wada = frame.Command(
      QStyle::SP_FileDialogContentsView, QStringLiteral("Wada basins (q = 5, ωD = 1, A = 1.66)"),
      QStringLiteral("The README's Wada basins of Nusse and Yorke: three "
                     "attractors whose basins share every boundary"),
      {}, [this] { ApplyPreset(WadaBasins(), QStringLiteral("Wada basins")); });
  QAction* periodic = frame.Command(
      QStyle::SP_FileDialogContentsView, QStringLiteral("q = 2, ωD = 2/3, A = 1.07"),
      QStringLiteral(
          "A periodic case: two oscillations of period 2, half a cycle apart, and their basins"),
      {}, [this] { ApplyPreset(PeriodicBasins(), QStringLiteral("q = 2, ωD = 2/3, A = 1.07")); });
  frame.Arrange({.BarSaves = {savePicture, saveLabels, saveRecord},
                 .FileSaves = {savePicture, saveLabels, saveRecord},
                 .MenuTitle = QStringLiteral("&Basins"),
                 .Take = take,
                 .Copy = copyCommand,
                 .Presets = {wada, periodic}});

  pointLabel_ = new QLabel;
  pointLabel_->setObjectName("PointLabel");
  pointLabel_->setToolTip(QStringLiteral("The start under the pointer and its attractor"));
  // A permanent widget stays visible beside the status bar's passing messages, so the point under
  // the pointer can be read while a message shows.
  statusBar()->insertPermanentWidget(0, pointLabel_);
}

void TBasinsWindow::Open() {
  OpenOrRaise(*this, [this] { TakeFromMainWindow(); });
}

void TBasinsWindow::TakeFromMainWindow() {
  // Starting from the panel's own texts keeps the grid, the ranges and the limit of periods; the
  // four fields below are replaced.
  TBasinTexts texts = panel_->Texts();
  const auto field = [this](TParameterField f) { return mainWindow_.FieldText(f); };
  texts.Quality = field(TParameterField::QualityFactor);
  texts.Frequency = field(TParameterField::DriveFrequency);
  texts.Amplitude = field(TParameterField::ForceAmplitude);
  texts.Position = field(TParameterField::SectionPosition);
  panel_->SetTexts(texts);
  statusBar()->showMessage(QStringLiteral("Took q, ωD, g and the position from the main window"),
                           3000);
}

bool TBasinsWindow::IsComputing() const { return run_ != nullptr && !run_->Ended(); }

// Starts a new run from the panel's texts, or returns false with the parser's message shown. The
// texts are parsed before anything is changed, so a bad text leaves the previous run, its picture
// and computed_ as they were. Zoom relies on that to undo its own change.
bool TBasinsWindow::Compute() {
  const TBasinTexts texts = panel_->Texts();
  // A positive threads_ takes precedence over the number of processors, and either is held between
  // 1 and kMostThreads.
  const int threads = std::clamp(threads_ > 0 ? threads_ : UsableProcessorCount(), 1, kMostThreads);
  TBasinsOptions options;
  if (const auto problem = BasinOptions(texts, threads, options)) {
    statusBar()->showMessage(QStringLiteral("Nothing computed: ") + Text(*problem));
    OpenErrorBox(this, *problem);
    return false;
  }
  // Assigning the new run directly would build it before the old one is destroyed, and both would
  // compute at once for a while. The reset blocks the window until the old threads have stopped.
  run_.reset();  // stops and joins a run still going
  // The panel can be edited while the run goes on; this copy keeps the texts that belong to the
  // picture for the title, the zoom history and PickStart.
  computed_ = texts;
  // Read here because options is moved into the run below.
  const int cells = options.Settings.Cells;
  // This format holds one 32-bit QRgb per pixel, which is how Tick writes its rows.
  picture_ = QImage(cells, cells, QImage::Format_RGB32);
  picture_.fill(kNotYetColour);
  legend_->Clear();
  run_ = std::make_unique<TBasinRun>(std::move(options));
  view_->Show(picture_, run_->Settings());
  frame_->Started();
  statusBar()->showMessage(QStringLiteral("Computing %1 × %1 starts…").arg(cells));
  UpdateActions();
  UpdateTitle();
  return true;
}

void TBasinsWindow::Stop() {
  if (run_ == nullptr) return;
  // The request returns at once and the threads end a little later, so the Tick that follows may
  // still find the run computing; a later one then reports the end.
  run_->Stop();
  Tick();
}

// Redraws the whole picture from the run's slots, updates the progress and the title, and closes
// the run's display once it has ended. It runs on the timer, and also directly from Stop and
// closeEvent.
void TBasinsWindow::Tick() {
  if (run_ == nullptr) return;
  // Read once, before the slots: if the run ends during this call, the call still treats it as
  // computing and the next one handles the end. The basin, its labels and the error may be read
  // only after this is true.
  const bool ended = run_->Ended();
  const int cells = run_->Settings().Cells;
  // While computing, each start in the colour of its attractor in the order of finding; at
  // the end, in its label's.
  const bool labelled = ended && run_->Error().empty();
  for (int j = 0; j < cells; ++j) {
    // Row 0 of the image is the top and j counts upwards, so with 200 cells j = 0 goes to row 199
    // and j = 199 to row 0.
    auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(cells - 1 - j));
    for (int i = 0; i < cells; ++i) {
      // Starts are numbered row by row from the lowest ω0: with 200 cells, i = 5 and j = 2 give
      // start 405.
      const std::int64_t start = static_cast<std::int64_t>(j) * cells + i;
      // The slot is asked first even when labels exist: a stopped run has starts that never ended,
      // and they keep the grey of kNotYetColour. The canonical labels may number the attractors
      // otherwise than the order of finding, so colours can change at the end.
      const int found = run_->Found(start);
      if (found == kNotYet)
        line[i] = kNotYetColour;
      else
        line[i] =
            BasinColour(labelled ? run_->Basin().Labels[static_cast<std::size_t>(start)] : found);
    }
  }
  view_->Show(picture_, run_->Settings());
  const std::int64_t done = run_->Done(), count = run_->Count();
  const double elapsed = run_->Elapsed(), fraction = static_cast<double>(done) / count;
  QString text = ProgressLine(done, count, QStringLiteral("starts"), elapsed, fraction, ended);
  // A black picture is easy to take for a fault: it says why while it grows.
  if (!ended && done >= kSayUnsettledAfter && run_->Settled() == 0)
    text += QStringLiteral(" · no start has settled yet (black): %1")
                .arg(UnsettledHint(run_->Settings()));
  frame_->ShowProgress(fraction, text);
  UpdateTitle();
  // The part above serves each tick; what follows is for the end of a run, and while the run is
  // computing there is no result to report.
  if (!frame_->EndedNow(ended)) return;
  const TBasin& basin = run_->Basin();
  QString message;
  // The error is tested first, because after a failure the basin may be empty or lack its
  // diagnostics. A stopped basin comes next, and the last branch can count on both.
  if (!run_->Error().empty()) {
    message = QStringLiteral("Not computed: ") + Text(run_->Error());
  } else if (!basin.Complete) {
    // Diagnostics are made for a complete basin only, so the legend gets none here.
    legend_->Show(basin, nullptr);
    message = QStringLiteral("Stopped: %1 of %2 starts done")
                  .arg(QLocale().toString(done), QLocale().toString(count));
  } else {
    legend_->Show(basin, &run_->Diagnostics());
    message = QStringLiteral("Done in %1: %2 attractors · %3")
                  .arg(DurationText(elapsed))
                  .arg(basin.Attractors.size())
                  .arg(legend_->DiagnosticsText());
    if (basin.Attractors.empty())
      message = QStringLiteral("Done in %1: no start settled (black): %2")
                    .arg(DurationText(elapsed), UnsettledHint(run_->Settings()));
    else if (basin.Unresolved > 0)
      message += QStringLiteral(" · %1 unresolved").arg(QLocale().toString(basin.Unresolved));
  }
  statusBar()->showMessage(message);
  UpdateActions();
}

// Puts the box's ranges into the panel and computes them, remembering the ranges of the picture it
// was drawn on.
void TBasinsWindow::Zoom(const TBasinBox& box) {
  if (run_ == nullptr) return;
  // Kept to put the panel's ranges back if the new ones are refused.
  const TBasinTexts before = panel_->Texts();
  // The ranges come from computed_, not from the panel: the box was drawn on the computed picture,
  // and the panel may have been edited since. They are pushed before Compute, so that the actions
  // it updates already count this zoom.
  zooms_.push_back(
      {computed_.ThetaLow, computed_.ThetaHigh, computed_.OmegaLow, computed_.OmegaHigh});
  // The size of a screen pixel goes along with each bound, so that the text's digits can match
  // what the mouse could resolve.
  panel_->SetRanges(ZoomText(box.ThetaLow, box.ThetaPixel), ZoomText(box.ThetaHigh, box.ThetaPixel),
                    ZoomText(box.OmegaLow, box.OmegaPixel),
                    ZoomText(box.OmegaHigh, box.OmegaPixel));
  if (!Compute()) {
    // Nothing was computed, so the entry just pushed would lead back to the picture still shown.
    zooms_.pop_back();
    panel_->SetRanges(before.ThetaLow, before.ThetaHigh, before.OmegaLow, before.OmegaHigh);
  }
  UpdateActions();
}

// Takes the last ranges off the stack and computes them. The panel's other settings are used as
// they stand now, so a parameter edited since the zoom takes effect here too.
void TBasinsWindow::Back() {
  if (zooms_.empty()) {
    statusBar()->showMessage(QStringLiteral("No zoom to go back from"), 3000);
    return;
  }
  const TRanges ranges = zooms_.back();
  zooms_.pop_back();
  panel_->SetRanges(ranges.ThetaLow, ranges.ThetaHigh, ranges.OmegaLow, ranges.OmegaHigh);
  Compute();
  UpdateActions();
}

// Sends a start to the main window together with the parameters of the basin it was picked from.
// Those come from computed_, since with the panel's edited texts the start could lead to another
// attractor than the one its colour shows.
void TBasinsWindow::PickStart(int i, int j) {
  if (run_ == nullptr) return;
  const TBasinSettings& settings = run_->Settings();
  const std::string theta = FloatToStr(StartTheta(settings, i));
  const std::string omega = FloatToStr(StartOmega(settings, j));
  const std::pair<TParameterField, std::string> fields[] = {
      {TParameterField::ThetaStart, theta},
      {TParameterField::OmegaStart, omega},
      {TParameterField::QualityFactor, computed_.Quality},
      {TParameterField::DriveFrequency, computed_.Frequency},
      {TParameterField::ForceAmplitude, computed_.Amplitude},
      {TParameterField::SectionPosition, computed_.Position}};
  // Fields that already hold the text are left alone, so that picking a second start of the same
  // basin changes only θ0 and ω0.
  for (const auto& [field, text] : fields)
    if (mainWindow_.FieldText(field) != text) mainWindow_.SetFieldText(field, text);
  statusBar()->showMessage(QStringLiteral("θ0 = %1, ω0 = %2 put into the main window with the "
                                          "basins' q, ωD, g and position: Run there, or Ctrl+M "
                                          "to watch it")
                               .arg(Text(theta), Text(omega)),
                           8000);
}

// Shows the start under the pointer; the view sends (-1, -1) when the pointer is off the picture,
// which clears the label.
void TBasinsWindow::ShowPoint(int i, int j) {
  if (run_ == nullptr || i < 0 || j < 0) {
    pointLabel_->clear();
    return;
  }
  const TBasinSettings& settings = run_->Settings();
  const std::int64_t start = static_cast<std::int64_t>(j) * settings.Cells + i;
  QString text = QStringLiteral("θ0 = %1, ω0 = %2")
                     .arg(Text(FloatToStr(StartTheta(settings, i))),
                          Text(FloatToStr(StartOmega(settings, j))));
  // Labels exist only once the run has ended without an error, and in a stopped run the starts
  // that never ended have none to show. Until then the text gives the coordinates alone.
  if (run_->Ended() && run_->Error().empty() && run_->Found(start) != kNotYet)
    text +=
        QStringLiteral(" · label %1").arg(run_->Basin().Labels[static_cast<std::size_t>(start)]);
  pointLabel_->setText(text);
}

// Fills the panel without computing: the picture, the title and computed_ stay with the earlier
// run until the next Compute. The zoom history is dropped, since its ranges belong to the settings
// replaced here.
void TBasinsWindow::ApplyPreset(const TBasinTexts& texts, const QString& name) {
  panel_->SetTexts(texts);
  zooms_.clear();
  UpdateActions();
  statusBar()->showMessage(name + QStringLiteral(": press F5 to compute"));
}

// Gives the run if its basin is complete, else says what is lacking and returns null. The pointer
// is borrowed from run_ and dies with the next Compute, so the save commands take what they need
// from it before they hand over to save_.
const TBasinRun* TBasinsWindow::CompleteRun(const QString& what) {
  if (run_ != nullptr && run_->Ended() && run_->Basin().Complete) return run_.get();
  statusBar()->showMessage(
      QStringLiteral("No %1 yet: compute the basins to the end first (F5)").arg(what), 5000);
  return nullptr;
}

void TBasinsWindow::SavePicture() {
  const TBasinRun* run = CompleteRun(QStringLiteral("picture"));
  if (run == nullptr) return;
  save_->SavePicture(QStringLiteral("basins.png"), QStringLiteral("Basins of attraction"),
                     Snapshot(BasinDrawing(run->Basin())));
}

void TBasinsWindow::SaveLabels() {
  const TBasinRun* run = CompleteRun(QStringLiteral("labels"));
  if (run == nullptr) return;
  // The basin as it is now: a run started while the dialog is open does not change the file.
  auto basin = std::make_shared<const TBasin>(run->Basin());
  // The writer holds the basin through a shared pointer, so copying the function does not copy the
  // labels again.
  save_->Save(QStringLiteral("Save labels"), QStringLiteral("basins.csv"),
              QStringLiteral("CSV files (*.csv)"),
              [basin](TOutputFile& file) { return WriteBasinLabels(file, *basin); });
}

void TBasinsWindow::SaveRecord() {
  const TBasinRun* run = CompleteRun(QStringLiteral("record"));
  if (run == nullptr) return;
  // The record is made into text before the dialog opens, so the file describes the run that was
  // complete when the command was given.
  const std::string json =
      RunMetadataJson(BasinRecord(run->Options(), run->Basin(), run->Diagnostics()));
  save_->Save(QStringLiteral("Save record"), QStringLiteral("basins.json"),
              QStringLiteral("JSON files (*.json)"), [json](TOutputFile& file) {
                // An empty string reports success; otherwise the text is the file's error.
                return file.Write(json) ? std::string() : file.Error();
              });
}

// To be called after each change of run_ or zooms_, and when a run ends: the actions follow these
// two states.
void TBasinsWindow::UpdateActions() { frame_->UpdateActions(IsComputing(), !zooms_.empty()); }

void TBasinsWindow::UpdateTitle() {
  QString title = QStringLiteral("Basins of attraction");
  if (run_ != nullptr)
    title +=
        QStringLiteral(": q = %1, ωD = %2, g = %3")
            .arg(Text(computed_.Quality), Text(computed_.Frequency), Text(computed_.Amplitude));
  // The division is between integers and rounds down: 39999 of 40000 starts show as 99 %, so 100 %
  // appears only when every start is done.
  if (IsComputing())
    title += QStringLiteral(" (%1 %)").arg(static_cast<int>(100 * run_->Done() / run_->Count()));
  else if (run_ != nullptr && run_->Ended() && !run_->Basin().Complete)
    title += QStringLiteral(" (stopped)");
  else if (run_ != nullptr && run_->Ended())
    title += QStringLiteral(" (done)");
  // Tick comes here many times a second, and the title mostly stays the same between two ticks.
  if (title != windowTitle()) setWindowTitle(title);
}

QString TBasinsWindow::StatusText() const { return statusBar()->currentMessage(); }

void TBasinsWindow::closeEvent(QCloseEvent* event) {
  // Closing stops the computation and waits for its threads; the starts done stay.
  if (run_ != nullptr) {
    // After Finish the run has ended, so the Tick below draws its last starts and reports the end,
    // without waiting for the timer.
    run_->Finish();
    Tick();
  }
  QMainWindow::closeEvent(event);
}

}  // namespace swaylab
