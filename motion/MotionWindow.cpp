/*
 * Animates one run of the pendulum: a timer tick turns the wall time since the last frame into
 * steps due, the track makes them, and ShowFrame passes the result to the views and the status
 * bar. Starts go through StartTrack, which builds the new track before it replaces the old one, so
 * a failed start leaves the present motion alone. Frames run while moving_ is set and the window
 * is visible. A non-empty ending_ says why the run is over and keeps it from moving until a new
 * start clears it.
 */
#include "MotionWindow.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "MotionColors.h"
#include "PendulumPair.h"
#include "PendulumView.h"
#include "PhasePortraitView.h"
#include "StripChartView.h"
#include "platform/canvas/ImageCanvas.h"
#include "platform/window/ErrorBox.h"
#include "platform/window/FitToScreen.h"
#include "platform/window/OpenOrRaise.h"
#include "platform/window/ToolBarFactory.h"
#include "runtime/ErrorBoxText.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"
#include "runtime/X87Math.h"

namespace swaylab {
namespace {

namespace colors = motion_colors;

/// A frame makes its steps in pieces of this many, and stops making them once this much wall
/// time has gone: the rest of the frame is for drawing and for the other windows.
constexpr std::int64_t kStepPiece = 20000;
constexpr double kStepBudgetSeconds = 0.008;
/// How long the bob stays lit after a section step.
constexpr double kFlashSeconds = 0.3;
/// How often the status bar's texts follow the motion.
constexpr double kStatusSeconds = 0.1;

/// A value as the main window's click writes it into a field: rounded to 4 decimal places and
/// written out; and the value that text converts to, as a run reads the field.
double AsClickedField(double value) {
  // For example 1.23456 becomes 12345.6, then 12346, then the text of 1.2346. Both conversions use
  // the same decimal separator, so the text converts back.
  const std::string text =
      FloatToStr(static_cast<double>(RoundIntegral(value * 10000.0L) / 10000.0L));
  return StoreDouble(StrToFloat(text));
}

// Four significant digits cover the speeds that doubling gives, such as 819.2, and 1000 still
// prints without an exponent.
QString SpeedText(double speed) { return QString::number(speed, 'g', 4) + QStringLiteral("×"); }

}  // namespace

// The three Create calls must come before ShowFrame(0), which uses the views, the labels and the
// step action even without a track. The timer only gets its interval here; SetMoving or showEvent
// starts it.
TMotionWindow::TMotionWindow(const TParameterSource& mainFields, QWidget* parent)
    : QMainWindow(parent), mainFields_(mainFields) {
  setObjectName("Motion");
  setWindowTitle(QStringLiteral("Motion"));
  // Closing the main window ends the program, whether this window is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Shared ownership keeps the elapsed timer alive for as long as the function that reads it, well
  // past the end of this constructor.
  auto steady = std::make_shared<QElapsedTimer>();
  steady->start();
  wallClock_ = [steady] { return static_cast<double>(steady->nsecsElapsed()) * 1e-9; };
  timer_ = new QTimer(this);
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setObjectName("FrameTimer");
  timer_->setInterval(clock_.FrameMilliseconds());
  connect(timer_, &QTimer::timeout, this, &TMotionWindow::AdvanceFrame);
  CreateViews();
  CreateActions();
  CreateStatusBar();
  save_ = std::make_unique<TSaveAction>(*this, TSaveModality::Window, statusBar());
  resize(1100, 720);
  FitToScreen(*this);
  ShowFrame(0);
}

TMotionWindow::~TMotionWindow() = default;

// The views are made without a parent: addWidget gives them to the splitters and setCentralWidget
// gives the outer splitter to the window, which then deletes them with itself.
void TMotionWindow::CreateViews() {
  pendulum_ = new TPendulumView;
  portrait_ = new TPhasePortraitView;
  portrait_->SetPicked([this](double theta, double omega) { RestartFrom(theta, omega); });
  series_ = new TStripChartView(
      // At least 2 rad and 2 rad/s high, so that the axes have ticks from the first frame.
      {{QStringLiteral("θ (rad, unwrapped)"), colors::kTheta, &TMotionSample::Theta, false, 2},
       {QStringLiteral("ω (rad/s)"), colors::kOmega, &TMotionSample::Omega, true, 2}},
      QStringLiteral("The angle, never wrapped (left axis), and the angular velocity (right "
                     "axis) over the last drive periods."));
  energy_ = new TStripChartView(
      {{QStringLiteral("E = ω²/2 + (1 − cos θ)"), colors::kEnergy, &TMotionSample::Energy, false,
        0.5}},
      QStringLiteral("The energy per unit of m·g·l: kinetic ω²/2 plus potential 1 − cos θ.\n"
                     "The drive feeds it and the damping takes it away."));
  // From 1e-6 (10^-6) up to the attractor's size, where the distance saturates.
  distance_ = new TStripChartView(
      {{QStringLiteral("log₁₀ of the two pendulums' distance"), colors::kDistance,
        &TMotionSample::Log10Distance, false, 2, -7, 1}},
      QStringLiteral("How far apart the two pendulums are in the phase plane,\n"
                     "log₁₀ √(Δθ² + Δω²), from 10⁻⁶ at the start. The dashed line rises at λ₁\n"
                     "(by λ₁ / ln 10 a second): the distance follows it while it is small,\n"
                     "then it saturates at the size of the attractor."));
  distance_->setObjectName("DistanceStrip");
  // Hidden until SetSecondPendulum shows it, as there is no distance to plot for a single
  // pendulum.
  distance_->hide();
  auto* plots = new QSplitter(Qt::Vertical);
  plots->addWidget(portrait_);
  plots->addWidget(series_);
  plots->addWidget(energy_);
  plots->addWidget(distance_);
  // The indices follow the order of the addWidget calls, so moving a plot means moving its factor
  // too.
  plots->setStretchFactor(0, 5);
  plots->setStretchFactor(1, 3);
  plots->setStretchFactor(2, 2);
  plots->setStretchFactor(3, 2);
  auto* sides = new QSplitter(Qt::Horizontal);
  sides->addWidget(pendulum_);
  sides->addWidget(plots);
  sides->setStretchFactor(0, 2);
  sides->setStretchFactor(1, 3);
  // Saved pictures are taken from this splitter, which leaves out the tool bar and the status bar.
  pictureArea_ = sides;
  setCentralWidget(sides);
}

void TMotionWindow::CreateActions() {
  TToolBarFactory tools(*this, QStringLiteral("Motion"), QStringLiteral("MotionToolBar"),
                        TCommandTips::ToolTip);
  QToolBar* bar = tools.Bar();
  // Holds the local factory by reference, so it may be called only within this function. The slots
  // passed through it use the window instead and stay valid afterwards.
  const auto add = [this, &tools](QStyle::StandardPixmap icon, const QString& text,
                                  const QString& tip, const QList<QKeySequence>& keys, auto slot) {
    return tools.BarCommand(icon, text, tip, keys, this, slot);
  };
  pauseAction_ = add(QStyle::SP_MediaPause, QStringLiteral("Pause"),
                     QStringLiteral("Pause or resume the motion"), {Qt::Key_Space},
                     &TMotionWindow::TogglePause);
  stepAction_ = add(QStyle::SP_MediaSkipForward, QStringLiteral("Step period"),
                    QStringLiteral("Pause, then make the steps of one drive period"),
                    {Qt::Key_Right}, &TMotionWindow::StepPeriod);
  add(QStyle::SP_BrowserReload, QStringLiteral("Restart"),
      QStringLiteral("Start again from the starting state"), {QKeySequence(Qt::CTRL | Qt::Key_R)},
      &TMotionWindow::Restart);
  bar->addSeparator();
  add(QStyle::SP_MediaSeekBackward, QStringLiteral("Slower"),
      QStringLiteral("Halve the speed, down to 0.1×"),
      {Qt::Key_Minus, QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)}, &TMotionWindow::Slower);
  speedLabel_ = new QLabel;
  speedLabel_->setObjectName("SpeedLabel");
  speedLabel_->setAlignment(Qt::AlignCenter);
  // Room for a five-character speed such as 0.125, so that the Faster button does not shift as the
  // text changes.
  speedLabel_->setMinimumWidth(speedLabel_->fontMetrics().horizontalAdvance("0.125× ") + 8);
  speedLabel_->setToolTip(QStringLiteral("Simulated seconds per second; 1× is real time"));
  bar->addWidget(speedLabel_);
  // On many keyboards plus is the shifted equals key, so the unshifted key works as well.
  add(QStyle::SP_MediaSeekForward, QStringLiteral("Faster"),
      QStringLiteral("Double the speed, up to 1000×"),
      {Qt::Key_Plus, Qt::Key_Equal, QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)},
      &TMotionWindow::Faster);
  bar->addSeparator();
  add(QStyle::SP_ArrowBack, QStringLiteral("Take from main window"),
      QStringLiteral("Read the main window's fields and start from them"),
      {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { TakeFromMainWindow(); });
  add(QStyle::SP_DialogSaveButton, QStringLiteral("Save picture…"),
      QStringLiteral("Save the pendulum and the plots as a PNG picture"),
      {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TMotionWindow::SavePicture);
  bar->addSeparator();
  // The lambda reads secondAction_ through the window when it is triggered, by which time this
  // assignment has been made.
  secondAction_ = add(QStyle::SP_FileDialogContentsView, QStringLiteral("Second pendulum"),
                      QStringLiteral("Start again with a second pendulum 1e-6 further in θ0, "
                                     "drawn faintly, and the strip of their distance"),
                      {Qt::Key_D}, [this] { SetSecondPendulum(secondAction_->isChecked()); });
  secondAction_->setCheckable(true);
}

void TMotionWindow::CreateStatusBar() {
  const auto label = [this](const char* name, const QString& tip) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setToolTip(tip);
    // Permanent widgets are not covered by showMessage, so the time, step and crossings stay
    // readable beside a message.
    statusBar()->addPermanentWidget(l);
    return l;
  };
  paceLabel_ = label("PaceLabel", QStringLiteral("The steps of a frame did not fit its time"));
  paceLabel_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
  paceLabel_->hide();
  timeLabel_ = label("TimeLabel", QStringLiteral("Simulated time: steps made × 0.0001 s"));
  stepLabel_ = label("StepLabel", QStringLiteral("The run's step shown, of the run's steps"));
  pointsLabel_ = label("PointsLabel", QStringLiteral("Section steps so far, as the main "
                                                     "window's run counts them"));
}

// The last frame's time is read again from the new clock, because a difference between readings of
// two clocks would be meaningless as a frame's length.
void TMotionWindow::SetWallClock(TWallClock clock) {
  wallClock_ = std::move(clock);
  lastFrame_ = wallClock_();
}

void TMotionWindow::Open() {
  OpenOrRaise(*this, [this] {
    // The timer does not follow the speed by itself, so its interval is set again after each
    // change: 33 ms at speed 1, 16 ms above it.
    clock_.SetSpeed(1);
    timer_->setInterval(clock_.FrameMilliseconds());
    TakeFromMainWindow();
  });
}

// Reads into a local first, so a field that does not convert leaves params_ and the present motion
// as they are.
bool TMotionWindow::TakeFromMainWindow() {
  TRunParameters params;
  try {
    params = ReadRunParameters(mainFields_);
  } catch (const ERuntimeError& error) {
    statusBar()->showMessage(
        QStringLiteral("Nothing taken: a field of the main window does not "
                       "convert"));
    OpenErrorBox(this, error.what());
    return false;
  }
  return StartTrack(params);
}

// Replaces the motion or changes nothing of it: the constructor may throw for a run that fails
// before its first step, and by then no member has been touched. On success the new motion starts
// moving even if the previous one was paused.
bool TMotionWindow::StartTrack(const TRunParameters& params) {
  std::unique_ptr<TMotionTrack> track;
  try {
    track = std::make_unique<TMotionTrack>(params, sectionKind_, engine_, secondPendulum_);
  } catch (const ERuntimeError& error) {
    statusBar()->showMessage(
        QStringLiteral("Nothing started: the run fails before its first "
                       "step"));
    OpenErrorBox(this, error.what());
    return false;
  }
  params_ = params;
  // This destroys the previous track, so ShowFrame(0) below passes the views the new pointer
  // before control returns to the event loop. UpdateGuide reads params_ and must follow its
  // assignment.
  track_ = std::move(track);
  UpdateGuide();
  setWindowTitle(engine_.Engine == TEngine::Ode
                     ? QStringLiteral("Motion · the pendulum's equation (RK4)")
                     : QStringLiteral("Motion"));
  // Must come before SetMoving(true), which refuses to move while an ending is set.
  ending_.clear();
  // Far enough in the past that the flash comes out as 0 until the new run meets its section.
  lastSectionAt_ = -1e9;
  portrait_->Reset();
  statusBar()->clearMessage();
  SetMoving(true);
  ShowFrame(0);
  return true;
}

// Uses the parameters of the last successful start, not the main window's present fields, which
// are read only when nothing has started yet.
void TMotionWindow::Restart() {
  if (!params_) {
    TakeFromMainWindow();
    return;
  }
  StartTrack(*params_);
}

// Changes only the starting state and takes the other parameters from the present motion, so
// without one there is nothing to restart. A successful start stores the picked state in params_,
// and a later Restart returns to it.
void TMotionWindow::RestartFrom(double theta, double omega) {
  if (!params_) return;
  TRunParameters params = *params_;
  params.ThetaStart = AsClickedField(theta);
  params.OmegaStart = AsClickedField(omega);
  if (!StartTrack(params)) return;
  // Shown after StartTrack, which clears the status bar.
  statusBar()->showMessage(QStringLiteral("Restarted from θ = %1, ω = %2")
                               .arg(QString::fromStdString(FloatToStr(params.ThetaStart)),
                                    QString::fromStdString(FloatToStr(params.OmegaStart))),
                           5000);
}

// Switching off lets the run go on from where it is. Switching on needs a restart, because the
// second pendulum has to set out from its offset at the first step; secondPendulum_ is set
// beforehand since StartTrack passes it to the track.
void TMotionWindow::SetSecondPendulum(bool on) {
  secondPendulum_ = on;
  secondAction_->setChecked(on);
  distance_->setVisible(on);
  if (!on) {
    if (track_ != nullptr) track_->DropNeighbour();
    statusBar()->showMessage(QStringLiteral("Second pendulum off"), 5000);
    ShowFrame(0);
    return;
  }
  Restart();
  // The restart may have failed and left the earlier track, or none, in place; then there is no
  // second pendulum to announce.
  if (track_ == nullptr || track_->Neighbour() == nullptr) return;
  statusBar()->showMessage(
      std::isfinite(GuideLambda1())
          ? QStringLiteral("Second pendulum from θ0 + 1e-6; the dashed line rises at "
                           "λ₁ = %1 /s of the pendulum's equation")
                .arg(GuideLambda1(), 0, 'f', 3)
          : QStringLiteral("Second pendulum from θ0 + 1e-6; no λ₁ for a drive of no period"),
      10000);
}

double TMotionWindow::GuideLambda1() const {
  // NaN stands for a value not measured yet, so that callers need only test with isfinite.
  return guideLambda1_.value_or(std::numeric_limits<double>::quiet_NaN());
}

void TMotionWindow::UpdateGuide() {
  if (!secondPendulum_ || !params_) return;
  // Measured once for each motion (some tens of milliseconds): a restart keeps it.
  const auto same = [](const TRunParameters& a, const TRunParameters& b) {
    // The section, the step counts and the scales are left out, since they do not alter the
    // motion. The starting state counts because a driven pendulum can settle on different
    // attractors from different starts.
    return a.ThetaStart == b.ThetaStart && a.OmegaStart == b.OmegaStart &&
           a.DriveFrequency == b.DriveFrequency && a.QualityFactor == b.QualityFactor &&
           a.ForceAmplitude == b.ForceAmplitude;
  };
  if (!guideLambda1_ || !same(guideParams_, *params_)) {
    guideLambda1_ = AttractorLambda1(*params_);
    guideParams_ = *params_;
  }
  if (!std::isfinite(*guideLambda1_)) {
    distance_->SetGuide(std::nullopt);
    return;
  }
  // A distance growing as e^(λ₁t) is a straight line of slope λ₁ / ln 10 in log₁₀. From an offset
  // of 1e-6 the line starts at -6, and with λ₁ = 0.23 it climbs about 0.1 a second, reaching -5
  // after some 10 s.
  distance_->SetGuide(TStripGuide{
      QStringLiteral("slope λ₁ = %1 /s (÷ ln 10)").arg(*guideLambda1_, 0, 'f', 3),
      colors::kLambdaLine, std::log10(kNeighbourOffset), *guideLambda1_ / std::log(10.0)});
}

// A request to move is refused without a track or after an ending, so callers need not check
// first. Stopping always succeeds.
void TMotionWindow::SetMoving(bool moving) {
  moving_ = moving && track_ != nullptr && ending_.isEmpty();
  if (moving_) {
    // Time spent paused must not count as time to catch up, so the frame time and the clock's
    // carried fraction both start afresh.
    lastFrame_ = wallClock_();
    clock_.Restart();
    // A hidden window keeps moving_ set without running the timer; showEvent starts it later.
    if (isVisible()) timer_->start();
  } else {
    timer_->stop();
  }
  pauseAction_->setText(moving_ ? QStringLiteral("Pause") : QStringLiteral("Resume"));
  pauseAction_->setIcon(
      style()->standardIcon(moving_ ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
  UpdateStatus();
}

// An ended run cannot resume, so the ending is shown with a hint instead of toggling.
void TMotionWindow::TogglePause() {
  if (!ending_.isEmpty()) {
    statusBar()->showMessage(ending_ + QStringLiteral(" Restart (Ctrl+R) to see it again."));
    return;
  }
  SetMoving(!moving_);
}

// The clock also restarts its counts on a change of speed, so a warning about falling behind goes
// away until about a second has been measured at the new speed.
void TMotionWindow::Faster() {
  clock_.Faster();
  timer_->setInterval(clock_.FrameMilliseconds());
  UpdateStatus();
}

// Halving 0.125 gives 0.0625, which the clock raises to 0.1; doubling from there gives 0.2, so the
// way back up need not pass through the same speeds.
void TMotionWindow::Slower() {
  clock_.Slower();
  timer_->setInterval(clock_.FrameMilliseconds());
  UpdateStatus();
}

// Makes the whole period in one call, without the time budget of AdvanceFrame, so the window waits
// for it. Pausing first keeps the timer from adding steps of its own afterwards.
void TMotionWindow::StepPeriod() {
  if (track_ == nullptr || !ending_.isEmpty()) return;
  SetMoving(false);
  // A drive frequency of 2/3 has a period of about 9.4248 s, which rounds to 94,248 steps of
  // 0.0001 s.
  const std::int64_t steps = track_->StepsPerPeriod();
  if (steps == 0) {
    statusBar()->showMessage(QStringLiteral("A drive frequency of 0 has no period to step"), 5000);
    return;
  }
  try {
    if (track_->Advance(steps).SectionSteps > 0) lastSectionAt_ = wallClock_();
  } catch (const ERuntimeError& fault) {
    StopAtFault(fault.what());
    return;
  }
  // Near the run's end fewer steps are made than asked for. While paused, ShowFrame updates the
  // status at once, which shows this text and disables the step button.
  if (track_->Run().Finished()) ending_ = QStringLiteral("The run has made its last step.");
  ShowFrame(std::max(0.0, 1 - (wallClock_() - lastSectionAt_) / kFlashSeconds));
}

// At speed 1000 a frame of 16 ms owes about 160,000 steps, made in up to eight pieces. If the
// budget runs out after six, the other 40,000 are dropped rather than carried over: the motion
// slows down instead of building up a backlog, and CountFrame sees 75 % made where it wants 95 %.
void TMotionWindow::AdvanceFrame() {
  const double now = wallClock_();
  const double wall = now - lastFrame_;
  // Stored before the early return, so that a tick without motion is not added to the next frame.
  lastFrame_ = now;
  if (!moving_ || track_ == nullptr) return;
  const std::int64_t due = clock_.StepsDue(wall);
  std::int64_t made = 0;
  QElapsedTimer spent;
  spent.start();
  try {
    while (made < due && !track_->Run().Finished()) {
      const TMotionTrack::TAdvance advance = track_->Advance(std::min(due - made, kStepPiece));
      made += advance.Steps;
      if (advance.SectionSteps > 0) lastSectionAt_ = now;
      // Checked after a piece, not before, so a slow machine still makes some progress in a frame
      // that owes steps.
      if (static_cast<double>(spent.nsecsElapsed()) * 1e-9 > kStepBudgetSeconds) break;
    }
  } catch (const ERuntimeError& fault) {
    StopAtFault(fault.what());
    return;
  }
  clock_.CountFrame(wall, due, made);
  if (track_->Run().Finished()) {
    // Set before SetMoving(false), whose status update displays it.
    ending_ = QStringLiteral("The run has made its last step.");
    SetMoving(false);
  }
  // The flash fades linearly from 1 to 0: 0.1 s after a section step it is about 0.67, and from
  // 0.3 s on it is 0.
  ShowFrame(std::max(0.0, 1 - (now - lastSectionAt_) / kFlashSeconds));
}

// The ending is set first, so that the status update in SetMoving shows it and the motion cannot
// be resumed. The box opens last, with the timer already stopped, so no frame steps into the fault
// again while it is open.
void TMotionWindow::StopAtFault(const std::string& message) {
  ending_ = QStringLiteral("Stopped at step %1: %2")
                .arg(QLocale().toString(static_cast<qlonglong>(track_->Run().FaultStep())),
                     QString::fromStdString(ErrorBoxText(message)));
  SetMoving(false);
  // The plots take the samples made before the fault; the pendulum keeps its last pose.
  portrait_->update();
  series_->update();
  energy_->update();
  distance_->update();
  UpdateStatus();
  OpenErrorBox(this, message);
}

// Draws the present state without making steps, so it can be called while paused or before a first
// start. The track pointer may then be null, and it is passed on to the plots as it is.
void TMotionWindow::ShowFrame(double flash) {
  const double period = track_ != nullptr ? track_->DrivePeriod() : 0;
  // The spans follow the drive: a period of 9.42 s gives about 37.7 s of chart and 28.3 s of
  // trail, while a period of 1 s is held at the lower limits of 10 s and 5 s. Without a period,
  // fixed spans are used.
  const double windowSeconds = period > 0 ? std::clamp(4 * period, 10.0, 120.0) : 30.0;
  const double trailSeconds = period > 0 ? std::clamp(3 * period, 5.0, 60.0) : 20.0;
  if (track_ != nullptr) {
    const TPendulumState& state = track_->State();
    // params_ can be read here without a check because StartTrack sets it together with track_.
    // The values are matched to the pose's members by position.
    TPendulumPose pose{state.Theta, state.DrivePhase, params_->ForceAmplitude,
                       params_->SectionPosition, flash};
    if (track_->Neighbour() != nullptr) pose.NeighbourTheta = track_->Neighbour()->State().Theta;
    pendulum_->Show(pose);
  }
  portrait_->Show(track_.get(), params_ ? params_->VerticalScale : 1.0, trailSeconds);
  series_->Show(track_.get(), windowSeconds);
  energy_->Show(track_.get(), windowSeconds);
  distance_->Show(track_.get(), windowSeconds);
  // The status bar's texts while moving some ten times a second: each new text is repainted.
  const double now = wallClock_();
  // While paused the texts are updated on each call. The last test covers a replaced wall clock
  // that reads earlier than the old one: without it the texts would stand still until the new
  // clock caught up.
  if (!moving_ || now - statusShownAt_ >= kStatusSeconds || now < statusShownAt_) {
    statusShownAt_ = now;
    UpdateStatus();
  }
}

// Derives the texts from the track, the clock and the ending, so it may be called at any time
// after construction. Without a track the time, step and crossings labels keep what they have.
void TMotionWindow::UpdateStatus() {
  speedLabel_->setText(SpeedText(clock_.Speed()));
  const QLocale locale;
  if (track_ != nullptr) {
    const TSteppedRun& run = track_->Run();
    timeLabel_->setText(QStringLiteral("t = %1 s").arg(run.Time(), 0, 'f', 2));
    stepLabel_->setText(QStringLiteral("step %1 of %2")
                            .arg(locale.toString(static_cast<qlonglong>(run.StepsDone())),
                                 locale.toString(static_cast<qlonglong>(run.StepCount()))));
    // Crossings, not section steps: the cosine test passes at some 40 steps of one crossing.
    pointsLabel_->setText(QStringLiteral("section crossings: %1")
                              .arg(locale.toString(static_cast<qlonglong>(track_->Crossings()))));
  }
  stepAction_->setEnabled(track_ != nullptr && ending_.isEmpty());
  // The clock's verdict matters only during motion: the frame that ends a run also makes fewer
  // steps than were due.
  const bool behind = moving_ && !clock_.KeepsUp();
  paceLabel_->setVisible(behind);
  if (behind)
    paceLabel_->setText(QStringLiteral("Cannot keep up at %1: about %2")
                            .arg(SpeedText(clock_.Speed()), SpeedText(clock_.SpeedReached())));
  // An ending takes precedence over other messages. "Paused" is written only into an empty status
  // bar and cleared only if it is still there, so messages such as the one after a restart from a
  // picked point are not overwritten.
  if (!ending_.isEmpty())
    statusBar()->showMessage(ending_);
  else if (!moving_ && track_ != nullptr && statusBar()->currentMessage().isEmpty())
    statusBar()->showMessage(QStringLiteral("Paused"));
  else if (moving_ && statusBar()->currentMessage() == QStringLiteral("Paused"))
    statusBar()->clearMessage();
}

// The warning about pace has its own label, so it is joined to the message here, as "message |
// warning" when both are present. A label in a hidden window is not visible and adds nothing.
QString TMotionWindow::StatusText() const {
  QString text = statusBar()->currentMessage();
  if (paceLabel_->isVisible()) text += (text.isEmpty() ? "" : " | ") + paceLabel_->text();
  return text;
}

// Grabs the splitter with its child views as they stand; the distance strip is included only while
// it is shown.
QImage TMotionWindow::Picture() const { return pictureArea_->grab().toImage(); }

void TMotionWindow::SavePicture() {
  // As it is when asked, while the motion goes on.
  const TPictureDrawing drawing = {
      pictureArea_->size(), [this](QPainter& painter, double) { pictureArea_->render(&painter); },
      [this] { return Picture(); }};
  // The lambdas above draw the live views, so their result depends on when they are called;
  // Snapshot is applied before the saving begins.
  save_->SavePicture(QStringLiteral("motion.png"), QStringLiteral("Motion of the pendulum"),
                     Snapshot(drawing));
}

// Stops the frames but leaves moving_ set, so the simulation stands still while hidden and
// showEvent knows to go on.
void TMotionWindow::hideEvent(QHideEvent* event) {
  timer_->stop();
  QMainWindow::hideEvent(event);
}

void TMotionWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (moving_) {
    // Without this the first frame would count the whole hidden time. StepsDue would cap it at 0.1
    // s, but CountFrame would take it in full, and the window would report that it cannot keep up.
    lastFrame_ = wallClock_();
    timer_->start();
  }
}

}  // namespace swaylab
