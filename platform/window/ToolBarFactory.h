/// \brief A window's tool bar and the commands on it.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>

class QMainWindow;
class QToolBar;

namespace swaylab {

/// Where a command's tip shows: in its tool tip, and in the window's status bar while the
/// pointer is over the command too.
enum class TCommandTips { ToolTip, ToolTipAndStatusBar };

/// Makes a window's tool bar, fixed, with each command's text beside its icon, and the
/// window's commands: actions with one of the style's standard icons, a text, a tip that names
/// their first key, and keys that work anywhere in the window.
class TToolBarFactory {
 public:
  TToolBarFactory(QMainWindow& window, const QString& title, const QString& objectName,
                  TCommandTips tips);

  QToolBar* Bar() const { return bar_; }

  /// A command of the window itself, which the caller puts on the bar and in menus; its keys
  /// work whatever is shown. `slot` runs on `receiver` when it is triggered.
  template <class Receiver, typename Slot>
  QAction* WindowCommand(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                         const QList<QKeySequence>& keys, const Receiver* receiver, Slot slot) {
    QAction* action = MakeWindowCommand(icon, text, tip, keys);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
  }

  /// A command of the bar, put on it after those before; its keys work while the bar is shown.
  template <class Receiver, typename Slot>
  QAction* BarCommand(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                      const QList<QKeySequence>& keys, const Receiver* receiver, Slot slot) {
    QAction* action = MakeBarCommand(icon, text, tip, keys);
    QObject::connect(action, &QAction::triggered, receiver, slot);
    return action;
  }

 private:
  QAction* MakeWindowCommand(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                             const QList<QKeySequence>& keys);
  QAction* MakeBarCommand(QStyle::StandardPixmap icon, const QString& text, const QString& tip,
                          const QList<QKeySequence>& keys);
  /// The keys and the tips.
  void Describe(QAction& action, const QString& tip, const QList<QKeySequence>& keys) const;

  QMainWindow& window_;
  QToolBar* bar_;
  TCommandTips tips_;
};

}  // namespace swaylab
