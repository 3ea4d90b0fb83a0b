/*
 * Gives a computation's window its shared controls: commands, toolbar, menus, progress bar, time
 * label and timers. The constructor creates them and Arrange places the commands together with the
 * window's own actions. Started begins a run's display and its regular ticks; the tick handler
 * comes from the window, and EndedNow tells it once that the run is over and stops the ticks.
 * ShowProgress and UpdateActions only display what they are told, and the functions at the end
 * word durations and progress.
 */
#include "ComputationFrame.h"

#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "sweep/SweepProgress.h"

namespace swaylab {
namespace {

/// The progress bar's resolution: a tenth of a percent.
constexpr int kProgressSteps = 1000;

}  // namespace

TComputationFrame::TComputationFrame(QMainWindow& window, const TComputationNames& names,
                                     TComputationSlots commands)
    : window_(window),
      tools_(window, names.ToolBar, names.ToolBarName, TCommandTips::ToolTipAndStatusBar) {
  compute_ = Command(
      QStyle::SP_MediaPlay, QStringLiteral("Compute"), names.ComputeTip,
      {Qt::Key_F5, QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
      commands.Compute);
  stop_ = Command(QStyle::SP_MediaStop, QStringLiteral("Stop"), names.StopTip, {Qt::Key_Escape},
                  commands.Stop);
  back_ = Command(QStyle::SP_ArrowBack, QStringLiteral("Back"), names.BackTip, {Qt::Key_Backspace},
                  commands.Back);
  close_ = Command(QStyle::SP_DialogCloseButton, QStringLiteral("Close"),
                   QStringLiteral("Close this window; the computation stops"),
                   {QKeySequence(Qt::CTRL | Qt::Key_W)}, [&window] { window.close(); });

  progress_ = new QProgressBar;
  progress_->setObjectName(names.ProgressName);
  progress_->setMaximumWidth(220);
  progress_->setToolTip(names.ProgressTip);
  // An empty bar while nothing has run: a range of 0 to 0 would make Qt show a busy indicator
  // instead.
  progress_->setRange(0, 1);
  progress_->setValue(0);
  timeLabel_ = new QLabel;
  timeLabel_->setObjectName("TimeLabel");
  timeLabel_->setToolTip(names.TimeTip);
  window.statusBar()->addPermanentWidget(timeLabel_);
  window.statusBar()->addPermanentWidget(progress_);

  // The timers are children of the window, which deletes them, and it is also the connections'
  // context, so no tick is delivered once it is gone.
  timer_ = new QTimer(&window);
  timer_->setInterval(names.TickMilliseconds);
  QObject::connect(timer_, &QTimer::timeout, &window, commands.Tick);
  // With an interval of 0 the tick comes from the event loop, not from inside the caller; starting
  // it again while it is pending still gives one tick.
  tickSoon_ = new QTimer(&window);
  tickSoon_->setSingleShot(true);
  tickSoon_->setInterval(0);
  QObject::connect(tickSoon_, &QTimer::timeout, &window, commands.Tick);
}

TComputationFrame::~TComputationFrame() = default;

QAction* TComputationFrame::Command(QStyle::StandardPixmap icon, const QString& text,
                                    const QString& tip, const QList<QKeySequence>& keys,
                                    std::function<void()> run) {
  return tools_.WindowCommand(icon, text, tip, keys, &window_, [run = std::move(run)] { run(); });
}

void TComputationFrame::Arrange(const TComputationMenus& menus) {
  QToolBar* bar = tools_.Bar();
  bar->addAction(compute_);
  bar->addAction(stop_);
  bar->addAction(back_);
  bar->addSeparator();
  bar->addAction(menus.Take);
  bar->addSeparator();
  bar->addActions(menus.BarSaves);

  QMenu* file = window_.menuBar()->addMenu(QStringLiteral("&File"));
  file->addActions(menus.FileSaves);
  file->addSeparator();
  file->addAction(close_);
  QMenu* own = window_.menuBar()->addMenu(menus.MenuTitle);
  // The same action objects stand in the toolbar and the menus, so enabling or disabling one
  // changes both places.
  own->addActions({compute_, stop_, back_});
  own->addSeparator();
  own->addActions({menus.Take, menus.Copy});
  QMenu* presets = window_.menuBar()->addMenu(QStringLiteral("&Presets"));
  // Qt does not show the tooltips of menu entries unless asked to.
  presets->setToolTipsVisible(true);
  presets->addActions(menus.Presets);
}

void TComputationFrame::Started() {
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(0);
  // Arms EndedNow again; without this the end of a second run would go unnoticed and the timer
  // would keep ticking.
  reported_ = false;
  timer_->start();
}

void TComputationFrame::ShowProgress(double fraction, const QString& text) {
  // The cast truncates: a fraction of 0.3456 becomes step 345 of 1000, and the bar is full only at
  // 1.
  progress_->setValue(static_cast<int>(fraction * kProgressSteps));
  timeLabel_->setText(text);
}

// True on the first call that finds the run ended, false on later ones until Started is called, so
// that the caller's closing work happens once per run.
bool TComputationFrame::EndedNow(bool ended) {
  if (!ended || reported_) return false;
  reported_ = true;
  timer_->stop();
  return true;
}

void TComputationFrame::TickSoon() { tickSoon_->start(); }

// Compute and Stop exclude each other, while Back depends on its own condition alone.
void TComputationFrame::UpdateActions(bool computing, bool canGoBack) {
  compute_->setEnabled(!computing);
  stop_->setEnabled(computing);
  back_->setEnabled(canGoBack);
}

QString DurationText(double seconds) { return QString::fromStdString(FormatDuration(seconds)); }

// Counts are written with the user's locale. The time left is added only while the run goes on and
// SecondsLeft has an estimate to give.
QString ProgressLine(qint64 done, qint64 count, const QString& unit, double elapsed,
                     double fraction, bool ended) {
  QString text =
      QStringLiteral("%1 of %2 %3 · %4 elapsed")
          .arg(QLocale().toString(done), QLocale().toString(count), unit, DurationText(elapsed));
  // Values run in groups that end together; their runs' progress tells the time left before.
  if (const auto left = SecondsLeft(elapsed, fraction); left && !ended)
    text += QStringLiteral(" · %1 left").arg(DurationText(*left));
  return text;
}

}  // namespace swaylab
