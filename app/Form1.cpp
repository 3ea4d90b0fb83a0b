/*
 * Runs the main window: it turns the field texts into a run, draws it on an off-screen surface
 * that paintEvent copies to the screen, and reports the outcome in the foot. Button3Click starts a
 * new run and ContinueRun extends the last one; both end in MakeSteps, which holds the thread
 * while input is diverted to OnInputDuringRun. The flag running_ keeps a second run from starting
 * meanwhile. The last run and its rows stay for continuing, captions and CSV files. The other
 * windows are made on first use and reach the fields through links back to this form.
 */
#include "Form1.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <optional>

#include "DesignToQt.h"
#include "FieldTips.h"
#include "FootTexts.h"
#include "FormRun.h"
#include "FormRunView.h"
#include "HelpText.h"
#include "HelpWindow.h"
#include "MainFrame.h"
#include "PictureCaption.h"
#include "PlotSurface.h"
#include "Presets.h"
#include "Readouts.h"
#include "SectionCsv.h"
#include "StartPoint.h"
#include "WindowDesign.h"
#include "WindowSettings.h"
#include "basinwindow/BasinsWindow.h"
#include "bifurcation/BifurcationWindow.h"
#include "bifurcation/SettingsPanel.h"
#include "motion/MotionWindow.h"
#include "planewindow/PlaneWindow.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/InputBlocker.h"
#include "plot/PlotFrame.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

/// The CSV dialog's two filters: every section step, or the middle one of each crossing.
const QString kCsvEveryStep = QStringLiteral("CSV, one row per section step (*.csv)");
// SaveSectionCsv compares the chosen filter with this very text to decide between the two kinds of
// rows.
const QString kCsvPerCrossing = QStringLiteral("CSV, one row per crossing (*.csv)");

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(ToQString(WindowCaption()));
  setGeometry(ToQRect(kWindowDesignBounds));
  // Qt leaves the ground unerased, since paintEvent covers the exposed area with the surface's
  // image.
  setAttribute(Qt::WA_OpaquePaintEvent);
  surface_ = std::make_unique<TPlotSurface>();
  CreateControls();
  // Fonts and tab order work on the controls, so both calls come after CreateControls.
  ApplyWidgetFonts();
  SetTabOrder();
  CreateActions();
  save_ = std::make_unique<TSaveAction>(*this, TSaveModality::Program);
  // Reads the exact-phase action, so it must wait until CreateActions has made it.
  ShowSectionNote();
}

// The motion window goes first: it reads the fields through fields_.
TForm1::~TForm1() { motion_.reset(); }

void TForm1::CreateControls() {
  for (const auto& row : kParameterRows) {
    auto* edit = new QLineEdit(this);
    // The filter decides who gets Ctrl+C; see eventFilter.
    edit->installEventFilter(this);
    edit->setObjectName(ToQString(row.EditName));
    edit->setGeometry(kFieldLeft, row.Top, kFieldWidth, kFieldHeight);
    // The design's texts, written with the user's decimal separator so that they convert.
    edit->setText(QString::fromStdString(DefaultFieldText(row.Field)));
    // Enter (and the keypad's Enter) in a parameter field runs, as "Run" does.
    connect(edit, &QLineEdit::returnPressed, this, &TForm1::Button3Click);
    edit->setToolTip(ToQString(FieldTip(row.Field)));
    edits_[static_cast<std::size_t>(row.Field)] = edit;
  }
  // These indexes are the ones of ReadoutTip and readouts_. A readout row with a name not listed
  // here makes at() throw.
  const std::map<std::string_view, int> readoutIndex = {
      {"MaskEdit1", 0}, {"MaskEdit2", 1}, {"MaskEdit3", 2}};
  for (const auto& row : kReadoutRows) {
    auto* readout = new QLineEdit(this);
    readout->installEventFilter(this);
    readout->setObjectName(ToQString(row.Name));
    readout->setGeometry(kFieldLeft, row.Top, kFieldWidth, kFieldHeight);
    readout->setMaxLength(static_cast<int>(kReadoutLength));
    // Typing takes five digit positions (digit, sign or blank); the run writes any text.
    readout->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9+\\- ]{0,5}"), readout));
    // The readout starts as blanks in its full length.
    readout->setText(QString(static_cast<int>(kReadoutLength), ' '));
    readouts_[readoutIndex.at(row.Name)] = readout;
    readout->setToolTip(ToQString(ReadoutTip(readoutIndex.at(row.Name))));
  }
  for (const auto& design : kButtons) {
    auto* button = new QPushButton(ToQString(design.Caption), this);
    button->setObjectName(ToQString(design.Name));
    button->setGeometry(design.Left, kButtonTop, kButtonWidth, kButtonHeight);
    button->setAutoDefault(false);
    // The buttons are told apart by their design names. The code below uses the three pointers
    // without a test, so kButtons must hold all three names.
    if (design.Name == "Button3") runButton_ = button;
    if (design.Name == "Button5") clearButton_ = button;
    if (design.Name == "Button4") exitButton_ = button;
  }
  QPalette runPalette = runButton_->palette();
  runPalette.setColor(QPalette::ButtonText, ToQColor(clBlack));
  runButton_->setPalette(runPalette);
  connect(runButton_, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(clearButton_, &QPushButton::clicked, this, &TForm1::Button5Click);
  connect(exitButton_, &QPushButton::clicked, this, &TForm1::Button4Click);

  progressBar_ = new QProgressBar(this);
  progressBar_->setObjectName("ProgressBar1");
  progressBar_->setGeometry(ToQRect(kProgressBarBox));
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);

  // Must exist before ApplyWidgetFonts and ShowSectionNote, which use it without a test.
  foot_ = std::make_unique<TFootLines>(*this);
  foot_->SetMeasuresClick([this] { ShowHelp(QString(kHelpMeasures)); });
  // Connected only after the default text was set: a signal at that point would reach
  // ShowSectionNote before the foot and the exact-phase action exist.
  connect(ParameterEdit(TParameterField::SectionPosition), &QLineEdit::textChanged, this,
          &TForm1::ShowSectionNote);
}

void TForm1::CreateActions() {
  plotMenu_ = new QMenu(this);
  // Ties an action and its keys to the window without putting it in the plot menu; addKeyedAction
  // below does both.
  const auto keyedAction = [this](const QString& text, const QKeySequence& keys,
                                  void (TForm1::*slot)()) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, slot);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget::addAction(action);  // the keys work anywhere in the window, not only in a menu
    return action;
  };
  const auto addKeyedAction = [&](const QString& text, const QKeySequence& keys,
                                  void (TForm1::*slot)()) {
    QAction* action = keyedAction(text, keys, slot);
    plotMenu_->addAction(action);
    return action;
  };
  TFormActions& a = actions_;
  a.SavePicture = addKeyedAction(QStringLiteral("Save picture…"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::SavePicture);
  a.SaveSectionCsv =
      addKeyedAction(QStringLiteral("Save section as CSV…"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SaveSectionCsv);
  a.CopyPicture = addKeyedAction(QStringLiteral("Copy picture"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                 &TForm1::CopyPicture);
  a.Motion = addKeyedAction(QStringLiteral("Motion…"), QKeySequence(Qt::CTRL | Qt::Key_M),
                            &TForm1::ShowMotion);
  a.Bifurcation = addKeyedAction(QStringLiteral("Bifurcation diagram…"),
                                 QKeySequence(Qt::CTRL | Qt::Key_B), &TForm1::ShowBifurcation);
  a.Basins = addKeyedAction(QStringLiteral("Basins of attraction…"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &TForm1::ShowBasins);
  a.Plane = addKeyedAction(QStringLiteral("Parameter plane…"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &TForm1::ShowPlane);
  a.Presets = plotMenu_->addMenu(QStringLiteral("&Presets"));
  // The index is captured by value, since the action fires long after the loop has ended.
  for (std::size_t i = 0; i < kPresets.size(); ++i)
    a.Presets->addAction(ToQString(PresetLabel(kPresets[i])), this, [this, i] { ApplyPreset(i); });
  a.Presets->addSeparator();
  for (std::size_t i = 0; i < kAttractorPresets.size(); ++i)
    a.Presets->addAction(ToQString(PresetLabel(kAttractorPresets[i])), this,
                         [this, i] { ApplyAttractorPreset(i); });
  plotMenu_->addSeparator();
  a.Continue = addKeyedAction(QStringLiteral("&Continue"), QKeySequence(Qt::CTRL | Qt::Key_R),
                              &TForm1::ContinueRun);
  plotMenu_->addSeparator();
  a.ExactPhase = plotMenu_->addAction(QStringLiteral("&Section at the exact phase"));
  a.ExactPhase->setCheckable(true);
  // Set before the signal is connected, so restoring the stored choice neither writes it back nor
  // touches the foot.
  a.ExactPhase->setChecked(TWindowSettings::SectionAtExactPhase());
  connect(a.ExactPhase, &QAction::toggled, this, [this](bool on) {
    TWindowSettings::SetSectionAtExactPhase(on);
    ShowSectionNote();
    // The motion window takes it from its next start, as a run here does.
    if (motion_ != nullptr) motion_->SetSectionKind(SectionKind());
  });
  CreateEngineMenu();
  a.Caption = plotMenu_->addAction(QStringLiteral("C&aption on saved pictures"));
  a.Caption->setCheckable(true);  // off: the picture is the window's plot as it is
  // Help and Exit are made with keyedAction alone and so do not appear in the plot menu; Exit has
  // no keys.
  a.Help = keyedAction(QStringLiteral("Swaylab &help"), QKeySequence(Qt::Key_F1),
                       &TForm1::ShowHelpContents);
  a.Exit = keyedAction(QStringLiteral("E&xit"), QKeySequence(), &TForm1::Button4Click);
}

void TForm1::CreateEngineMenu() {
  QMenu* engines = plotMenu_->addMenu(QStringLiteral("&Engine"));
  actions_.Engine = engines;
  engines->setToolTipsVisible(true);
  engines->menuAction()->setStatusTip(
      QStringLiteral("What computes the runs here and in the bifurcation and motion windows"));
  // An action group is exclusive by default: checking one engine unchecks the other.
  auto* group = new QActionGroup(engines);
  const TEngine chosen = TWindowSettings::Engine();
  for (TEngine engine : {TEngine::Map, TEngine::Ode}) {
    const bool map = engine == TEngine::Map;
    QAction* action =
        engines->addAction(map ? QStringLiteral("&Map: the program's classic numbers")
                               : QStringLiteral("&ODE: the pendulum's equation, RK4 at %1 steps "
                                                "a period")
                                     .arg(kDefaultStepsPerPeriod));
    const QString tip =
        map ? QStringLiteral("The program's own fixed map, step by step: its classic numbers")
            : QStringLiteral(
                  "θ'' = −θ'/q − sin θ + g cos(ωD t) by classical Runge-Kutta, one "
                  "row per drive period at the section's exact phase: the physics, "
                  "about a thousand times faster; Continue stays with the map");
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setCheckable(true);
    // Checked before the connection below, so that the stored engine is not saved again at start.
    action->setChecked(engine == chosen);
    group->addAction(action);
    connect(action, &QAction::toggled, this, [this, engine](bool on) {
      // A change of engine toggles two actions, one off and one on; only the one switched on
      // stores the choice.
      if (!on) return;
      TWindowSettings::SetEngine(engine);
      // The motion window takes it from its next start, as a run here does.
      if (motion_ != nullptr) motion_->SetEngine(EngineSettings());
    });
    // Slot 0 holds the map's action, slot 1 the equation's.
    engineActions_[map ? 0 : 1] = action;
  }
}

TEngineSettings TForm1::EngineSettings() const {
  // One test is enough, as the group keeps exactly one of the two actions checked.
  return {EngineAction(TEngine::Ode)->isChecked() ? TEngine::Ode : TEngine::Map,
          kDefaultStepsPerPeriod};
}

void TForm1::ApplyWidgetFonts() {
  const double ratio = devicePixelRatioF();
  // Show and screen-change events both come here, often at an unchanged scale; the fonts are then
  // left alone.
  if (ratio == fontPixelRatio_) return;
  fontPixelRatio_ = ratio;
  setFont(ToQFont(WindowFont(), ratio));  // the fields take the window's font
  for (QLineEdit* readout : readouts_) readout->setFont(ToQFont(ReadoutFont(), ratio));
  for (QPushButton* button : {runButton_, clearButton_, exitButton_})
    button->setFont(ToQFont(ButtonFont(), ratio));
  foot_->ApplyFont(ratio);
}

QWidget* TForm1::FootArea() const { return foot_->Area(); }

QString TForm1::CaptionToolTipAt(const QPoint& point) const {
  // The first label whose box holds the point decides, even when its tip is empty; labels beneath
  // it are not tried.
  for (const auto& label : kDesignLabels)
    if (ToQRect(label.Box).contains(point)) return ToQString(CaptionTip(label.Name));
  return {};
}

bool TForm1::event(QEvent* event) {
  // The captions are painted by the window itself: their tooltips come from the design.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = CaptionToolTipAt(help->pos());
    if (tip.isEmpty()) {
      // Over a spot without a tip, a tooltip still showing from a caption nearby must go.
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
  }
  // A move to a screen of another scale changes which faces the controls can use.
  if (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show)
    ApplyWidgetFonts();
  return QWidget::event(event);
}

void TForm1::SetTabOrder() {
  // The map sorts the controls by tab order whatever table they come from. Gaps in the numbers do
  // no harm, but two controls with the same number would leave only the later one in the chain.
  std::map<int, QWidget*> byOrder;
  for (const auto& row : kParameterRows) byOrder[row.TabOrder] = ParameterEdit(row.Field);
  for (const auto& row : kReadoutRows)
    byOrder[row.TabOrder] = findChild<QLineEdit*>(ToQString(row.Name));
  for (const auto& design : kButtons)
    byOrder[design.TabOrder] = findChild<QPushButton*>(ToQString(design.Name));
  // The progress bar holds a place in the order but takes no focus.
  QWidget* previous = nullptr;
  for (const auto& [order, widget] : byOrder) {
    // Qt builds the chain pair by pair, so the pairs must come in rising order: a to b, then b to
    // c.
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

QLineEdit* TForm1::ParameterEdit(TParameterField field) const {
  return edits_[static_cast<std::size_t>(field)];
}

const QImage& TForm1::Plot() const { return surface_->Shown(); }

TCanvas& TForm1::PlotCanvas() { return surface_->Canvas(); }

TRunDisplay TForm1::RunDisplay() { return {*surface_, *this, *progressBar_, readouts_}; }

void TForm1::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Source and target are the same rectangle, so only the exposed part is copied.
  painter.drawImage(event->rect(), surface_->Shown(), event->rect());
}

void TForm1::resizeEvent(QResizeEvent*) {
  // The surface follows the window's size, so that paintEvent has an image for the area it copies.
  surface_->Cover(size());
  // While the foot is the form's own, it spans the form's width at the design's y.
  if (FootArea()->parentWidget() == this)
    FootArea()->setGeometry(0, kFootTop, width(), kFootHeight);
}

void TForm1::Button3Click() {
  if (running_) return;
  rows_.Clear();
  // Dropped before the fields are read: if one does not convert, no run is left, and Continue says
  // so instead of extending the old one.
  run_.reset();
  MakeSteps(false);
}

void TForm1::ContinueRun() {
  if (running_) return;
  // The order of the tests matters: the later ones use run_, so the null test comes first. Only a
  // run of the map that can still go on reaches MakeSteps.
  if (run_ == nullptr) {
    foot_->SetText(TFootLine::Run, ToQString(NoRunToContinueText()));
  } else if (run_->Engine().Engine == TEngine::Ode) {
    foot_->SetText(TFootLine::Run, ToQString(EquationRunCannotGoOnText()));
  } else if (!run_->CanGoOn()) {
    foot_->SetText(TFootLine::Run, ToQString(FaultedRunCannotGoOnText()));
  } else {
    MakeSteps(true);
  }
}

TFieldTexts TForm1::FieldTexts() const {
  TFieldTexts texts;
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = edits_[i]->text().toStdString();
  return texts;
}

TSectionKind TForm1::SectionKind() const {
  return actions_.ExactPhase->isChecked() ? TSectionKind::Phase : TSectionKind::Cosine;
}

// Makes the steps of a new or a continued run from start to end, then reports on them. Callers
// test running_ first. Failures are caught here and end up in the foot and an error box, not with
// the caller.
void TForm1::MakeSteps(bool continued) {
  running_ = true;
  // A stop once requested cannot be withdrawn, so each run needs a fresh source; with the old one,
  // a run after Esc would stop at once.
  runStop_ = std::stop_source();
  exitAfterRun_ = exitPressed_ = false;
  std::string error;
  std::optional<TParameterField> failedField;
  TRunReport report;
  report.Continued = continued;
  {
    // Diverts the input until the end of this block. It is gone before the error box below opens,
    // which needs the mouse and the keys.
    const TInputBlocker blocker(*this,
                                [this](const TDroppedInput& input) { OnInputDuringRun(input); });
    TFormRunView view(RunDisplay(), rows_);
    try {
      // The run is built inside the try because its constructor converts the fields. If that
      // throws, the assignment never happens and run_ stays null.
      if (!continued)
        run_ = std::make_unique<TFormRun>(FieldTexts(), SectionKind(), EngineSettings());
      // The old measures do not belong to the steps about to be made.
      foot_->SetText(TFootLine::Measures, QString());
      if (run_->Engine().Engine == TEngine::Ode) {
        foot_->SetText(TFootLine::Run,
                       ToQString(EquationRunningText(run_->Engine(), run_->Seconds())));
        const TOdeRunEnd end = view.RunEquation(*run_, runStop_.get_token());
        report.Ending = end.Ending;
        // The equation's run hands its fault back as a text in the result, beside the exceptions
        // caught below.
        error = end.Fault;
      } else {
        // Continue keeps the run's own parameters: other ones would make another pendulum.
        report.OwnParameters =
            continued && (run_->Texts() != FieldTexts() || run_->Section() != SectionKind());
        // A field value of N makes N + 1 steps: 20000000 announces 20000001. The LL widens the sum
        // so that the largest int cannot overflow, and max turns a negative count such as -5 into
        // 0 steps.
        foot_->SetText(TFootLine::Run,
                       ToQString(RunningText(report, std::max<std::int64_t>(
                                                         0, run_->Parameters().TotalSteps + 1LL))));
        // Anything but Completed counts as stopped here.
        report.Ending = view.Advance(run_->Steps(), runStop_.get_token()) == TRunEnding::Completed
                            ? TRunEnding::Completed
                            : TRunEnding::Stopped;
      }
    } catch (const EFieldError& fault) {
      // The ending stays at Completed, but with a new run run_ is null then, so the foot shows no
      // ending text.
      error = fault.what();
      failedField = fault.Field();
    } catch (const std::exception& fault) {
      error = fault.what();
      report.Ending = TRunEnding::Faulted;
    }
    // Reached after success, stop and caught failure alike, while input is still diverted.
    view.Finish();
  }
  running_ = false;
  // The foot tells how the steps ended, and the measures of every step made; a Run whose
  // fields did not convert made none.
  report.FaultMessage = error;
  report.StepsMade = run_ != nullptr ? run_->StepsMade() : 0;
  report.FaultStep = run_ != nullptr ? run_->FaultStep() : -1;
  QString runText;
  if (run_ != nullptr && run_->Engine().Engine == TEngine::Ode)
    runText = ToQString(EquationRunEndText(report, run_->Engine(), run_->Seconds()));
  else if (run_ != nullptr)
    runText = ToQString(RunEndText(report));
  foot_->SetText(TFootLine::Run, runText);
  foot_->SetText(TFootLine::Measures,
                 run_ != nullptr ? ToQString(MeasuresFootText(run_->Measures())) : QString());
  // A requested exit takes the place of the error box, which would otherwise hold up the closing
  // program.
  if (exitAfterRun_) {
    Button4Click();
    return;
  }
  // Empty after a completed or stopped run; a field that did not convert and a fault both go on to
  // the box.
  if (error.empty()) return;
  ShowErrorBox(this, error);
  // The field whose text did not convert takes the focus, its text selected to be retyped.
  if (failedField) {
    QLineEdit* edit = ParameterEdit(*failedField);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
  }
}

void TForm1::ShowSectionNote() {
  const std::string position =
      ParameterEdit(TParameterField::SectionPosition)->text().toStdString();
  // Called when the position's text or the exact-phase action changes, since the note depends on
  // both.
  foot_->SetText(TFootLine::SectionNote,
                 ToQString(SectionNoteText(position, SectionKind() == TSectionKind::Phase)));
}

// Receives the input that the blocker keeps from the window during a run. It only sets flags and
// requests a stop; MakeSteps quits the program once the steps have ended.
void TForm1::OnInputDuringRun(const TDroppedInput& input) {
  const QEvent& event = input.Event;
  // Casts the event to a mouse event, so it may be called for presses and releases only.
  const auto isExitClick = [&] {
    return input.Target == exitButton_ &&
           static_cast<const QMouseEvent&>(event).button() == Qt::LeftButton &&
           exitButton_->rect().contains(input.Position);
  };
  if (event.type() == QEvent::KeyPress &&
      static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape) {
    runStop_.request_stop();
  } else if (event.type() == QEvent::MouseButtonPress) {
    // Any other press sets this to false, so a press elsewhere that is released over "Exit" does
    // not count.
    exitPressed_ = isExitClick();
  } else if (event.type() == QEvent::MouseButtonRelease) {
    // A click on "Exit": pressed and released over it, as the button itself would take it.
    if (exitPressed_ && isExitClick()) {
      runStop_.request_stop();
      exitAfterRun_ = true;
    }
    exitPressed_ = false;
  } else if (event.type() == QEvent::Close && input.Target == window()) {
    {
      runStop_.request_stop();
      exitAfterRun_ = true;
    }
  }
}

void TForm1::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  // A press outside the plot frame, or with another button, sets no start values.
  if (event->button() == Qt::LeftButton && InPlotFrame(point.x(), point.y()))
    StartFromPoint(point.x(), point.y());
  QWidget::mousePressEvent(event);
}

void TForm1::StartFromPoint(int x, int y) {
  const TStartPointTexts texts =
      StartPointTexts(x, y, ParameterEdit(TParameterField::VerticalScale)->text().toStdString());
  ParameterEdit(TParameterField::ThetaStart)->setText(QString::fromStdString(texts.Theta));
  // Without an angular velocity in the answer, that field keeps its text; the angle is set in
  // either case.
  if (texts.Omega)
    ParameterEdit(TParameterField::OmegaStart)->setText(QString::fromStdString(*texts.Omega));
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  // The plot's menu opens over the plot only.
  if (!InPlotFrame(event->pos().x(), event->pos().y())) return;
  plotMenu_->popup(event->globalPos());
}

void TForm1::ShowMotion() {
  if (motion_ == nullptr) {
    // The motion window keeps working with this object, so it is made first and must outlive the
    // window.
    fields_ = std::make_unique<TFormFields>(*this);
    // A window of its own, not a child: it stays independent of the main window's stacking.
    motion_ = std::make_unique<TMotionWindow>(*fields_);
    // Gives the new window the present choices; later changes reach it through the toggled
    // handlers of the menu actions.
    motion_->SetSectionKind(SectionKind());
    motion_->SetEngine(EngineSettings());
  }
  motion_->Open();
}

// Gives another window access to the fields, the run and the engine through functions that capture
// this form. They read the fields at each call, so the window sees the present texts; the form
// must live as long as the link is used.
TMainWindowLink TForm1::Link() {
  TMainWindowLink link;
  link.FieldText = [this](TParameterField field) {
    return ParameterEdit(field)->text().toStdString();
  };
  link.SetFieldText = [this](TParameterField field, const std::string& text) {
    ParameterEdit(field)->setText(QString::fromStdString(text));
  };
  // From the event loop: a run holds the thread until it ends.
  link.RunAndRaise = [this] {
    // With the form as the timer's context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] {
      window()->raise();
      window()->activateWindow();
      Button3Click();
    });
  };
  link.Engine = [this] { return EngineSettings(); };
  return link;
}

void TForm1::ShowBifurcation() {
  // A window of its own, not a child: it stays independent of the main window's stacking.
  if (bifurcation_ == nullptr) bifurcation_ = std::make_unique<TBifurcationWindow>(Link());
  bifurcation_->Open();
}

void TForm1::ShowHelp(const QString& anchor) {
  if (help_ == nullptr) help_ = std::make_unique<THelpWindow>();
  help_->Open(anchor);
}

void TForm1::ShowBasins() {
  // A window of its own, not a child, as the bifurcation window.
  if (basins_ == nullptr) basins_ = std::make_unique<TBasinsWindow>(Link());
  basins_->Open();
}

void TForm1::ShowPlane() {
  // A window of its own, not a child, as the bifurcation window. A point's diagram opens there.
  if (plane_ == nullptr)
    plane_ = std::make_unique<TPlaneWindow>(Link(), [this](const TDiagramSettings& settings) {
      // Goes first because it creates the bifurcation window when there is none yet; the next two
      // lines use the pointer without a test.
      ShowBifurcation();
      bifurcation_->Panel()->SetSettings(settings);
      bifurcation_->Compute();
    });
  plane_->Open();
}

void TForm1::ApplyPreset(std::size_t index) {
  // Button3Click would refuse a second run anyway, but by then the fields would be overwritten and
  // the plot cleared under the running one.
  if (running_) return;
  RunPresetTexts(PresetTexts(kPresets.at(index)));
}

void TForm1::ApplyAttractorPreset(std::size_t index) {
  if (running_) return;
  // The equation makes its thousands of points in a second or two; the map would take a minute.
  EngineAction(TEngine::Ode)->setChecked(true);
  RunPresetTexts(AttractorPresetTexts(kAttractorPresets.at(index)));
}

void TForm1::RunPresetTexts(const std::array<std::string, kParameterFieldCount>& texts) {
  for (const auto& info : kParameterFields)
    ParameterEdit(info.Field)
        ->setText(QString::fromStdString(texts[static_cast<std::size_t>(info.Field)]));
  // Its few points would be lost on the cloud of the run before.
  Button5Click();
  Button3Click();
}

std::string TForm1::PlotCaption() const {
  // The run drawn last; before any, the run that the fields describe.
  if (run_ != nullptr) return run_->Caption();
  try {
    // Builds a run just for its caption, without making steps. Its constructor throws when a field
    // does not convert, and the caption then reads "no run".
    return TFormRun(FieldTexts(), SectionKind()).Caption();
  } catch (const std::exception&) {
    return "no run";
  }
}

QImage TForm1::PlotPicture() const {
  if (!actions_.Caption->isChecked()) return surface_->Picture();
  return WithCaption(surface_->Picture(), PlotCaption());
}

void TForm1::CopyPicture() { QGuiApplication::clipboard()->setImage(PlotPicture()); }

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+C in a field with selected text copies the text, as everywhere; without a selection
  // the key is left to Copy picture.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* edit = qobject_cast<QLineEdit*>(watched);
    // Returning true keeps the event from the field, which would otherwise claim the key; Qt then
    // goes on to the window's Ctrl+C shortcut.
    if (edit != nullptr && !edit->hasSelectedText() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
      return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::Button4Click() { QCoreApplication::quit(); }

void TForm1::Button5Click() {
  // Clears the picture only: the last run and its rows stay, so it can still be continued or saved
  // as CSV.
  surface_->Clear();
  update();
}

void TForm1::SavePicture() {
  TPictureDrawing drawing = surface_->Drawing();
  // The caption is added to the drawing on its way to the file; the window's own plot stays
  // without it.
  if (actions_.Caption->isChecked()) drawing = WithCaption(std::move(drawing), PlotCaption());
  save_->SavePicture(QStringLiteral("section.png"), QStringLiteral("Poincaré section"),
                     std::move(drawing));
}

void TForm1::SaveSectionCsv() {
  save_->Ask(QStringLiteral("Save section as CSV"), QStringLiteral("section.csv"),
             kCsvEveryStep + QStringLiteral(";;") + kCsvPerCrossing,
             csvFilter_.isEmpty() ? kCsvEveryStep : csvFilter_, [this](const TSaveAnswer& answer) {
               // No path means that no file was chosen, so nothing is written and the remembered
               // filter stays.
               if (answer.Path.isEmpty()) return;
               // Offered as the preselected filter the next time the dialog opens.
               csvFilter_ = answer.Filter;
               const bool perCrossing = answer.Filter == kCsvPerCrossing;
               // The callback reports by text: an empty string means success, anything else is the
               // error.
               const bool written = save_->Write(answer.Path, [&](TOutputFile& file) {
                 if (WriteSectionCsv(rows_, perCrossing,
                                     [&](const std::string& text) { return file.Write(text); }))
                   return std::string();
                 // Both a failed write and rows that could not be kept end here; an error of the
                 // rows is named first, as the file may have none to report.
                 return rows_.Error().empty()
                            ? file.Error()
                            : "the run's rows could not be kept: " + rows_.Error();
               });
               // Beside the rows, how they were made: with no run there is nothing to record.
               if (!written || run_ == nullptr) return;
               const std::string record = RunMetadataJson(run_->Record(perCrossing));
               // A second file beside the CSV, written only after the rows were written
               // successfully and with the same choice of rows.
               save_->Write(RecordPathBeside(answer.Path), [&](TOutputFile& file) {
                 return file.Write(record) ? std::string() : file.Error();
               });
             });
}

}  // namespace swaylab
