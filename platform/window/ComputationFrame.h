/// \brief The frame of a window that computes on worker threads: its tool bar and menus around
/// Compute, Stop and Back, the status bar's progress, and the timer that takes the results.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "ToolBarFactory.h"

class QAction;
class QLabel;
class QMainWindow;
class QProgressBar;
class QTimer;

namespace swaylab {

/// What differs from one computing window to the next.
struct TComputationNames {
  /// The tool bar's title and object name.
  QString ToolBar, ToolBarName;
  QString ComputeTip, StopTip, BackTip;
  /// The progress bar's object name and tip, and the tip of the line beside it.
  QString ProgressName, ProgressTip, TimeTip;
  /// The timer's period: how often the results come into view.
  int TickMilliseconds = 50;
};

/// The window's own commands, which the frame's actions call.
struct TComputationSlots {
  std::function<void()> Compute, Stop, Back, Tick;
};

/// The actions that the frame lays out: the tool bar holds Compute, Stop and Back, Take, and
/// the saves of `BarSaves`; the File menu the `FileSaves` and Close; the window's own menu
/// (`MenuTitle`) Compute, Stop, Back, Take and Copy; the Presets menu the presets.
struct TComputationMenus {
  QList<QAction*> BarSaves, FileSaves;
  QString MenuTitle;
  QAction* Take = nullptr;
  QAction* Copy = nullptr;
  QList<QAction*> Presets;
};

/// Compute (F5, Ctrl+Return), Stop (Esc) and Back (Backspace) on the tool bar, Close (Ctrl+W),
/// the progress bar and the time line at the right of the status bar, and the timer that
/// calls the window's Tick while it computes.
class TComputationFrame {
 public:
  TComputationFrame(QMainWindow& window, const TComputationNames& names, TComputationSlots commands);
  ~TComputationFrame();

  /// Makes the window's other commands, in the frame's manner.
  TToolBarFactory& Tools() { return tools_; }
  /// A command that runs `run` in the window.
  QAction* Command(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                   const QList<QKeySequence>& keys, std::function<void()> run);
  /// Close (Ctrl+W): closes the window, which stops its computation.
  QAction* CloseAction() const { return close_; }
  /// Puts the actions on the tool bar and in the menus.
  void Arrange(const TComputationMenus& menus);

  /// A computation started: the progress at 0, the timer running.
  void Started();
  /// The progress (0 to 1) and the line beside it.
  void ShowProgress(double fraction, const QString& text);
  /// True once, at the first call after the computation ended: the timer stops.
  bool EndedNow(bool ended);
  /// A tick at once, for results that the last tick left.
  void TickSoon();
  /// Compute while nothing computes, Stop while something does, Back with a zoom to go back from.
  void UpdateActions(bool computing, bool canGoBack);

  QProgressBar* Progress() const { return progress_; }
  QLabel* TimeLabel() const { return timeLabel_; }

 private:
  QMainWindow& window_;
  TToolBarFactory tools_;
  QAction* compute_;
  QAction* stop_;
  QAction* back_;
  QAction* close_;
  QProgressBar* progress_;
  QLabel* timeLabel_;
  QTimer* timer_;
  QTimer* tickSoon_;
  bool reported_ = true;  // the end of the last computation is shown
};

/// "0:02:05".
QString DurationText(double seconds);
/// "12 of 800 columns · 0:00:03 elapsed · 0:01:10 left": the time left while it goes on.
QString ProgressLine(qint64 done, qint64 count, const QString& unit, double elapsed,
                     double fraction, bool ended);

}  // namespace swaylab
