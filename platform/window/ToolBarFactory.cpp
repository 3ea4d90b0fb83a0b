/*
 * Creates the tool bar on construction and gives both kinds of command the same keys and tips
 * through Describe. The kinds differ in where the action is attached: to the window itself, or to
 * the bar. The templates in the header connect the slot afterwards.
 */
#include "ToolBarFactory.h"

#include <QMainWindow>
#include <QToolBar>

namespace swaylab {

TToolBarFactory::TToolBarFactory(QMainWindow& window, const QString& title,
                                 const QString& objectName, TCommandTips tips)
    : window_(window), bar_(window.addToolBar(title)), tips_(tips) {
  bar_->setObjectName(objectName);
  bar_->setMovable(false);
  bar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void TToolBarFactory::Describe(QAction& action, const QString& tip,
                               const QList<QKeySequence>& keys) const {
  action.setShortcuts(keys);
  action.setShortcutContext(Qt::WindowShortcut);
  // Only the first key is named: the tip Stop with Esc and another key reads "Stop (Esc)". The
  // status tip below stays without the key.
  action.setToolTip(tip + (keys.isEmpty()
                               ? QString()
                               : " (" + keys.first().toString(QKeySequence::NativeText) + ")"));
  if (tips_ == TCommandTips::ToolTipAndStatusBar) action.setStatusTip(tip);
}

QAction* TToolBarFactory::MakeWindowCommand(QStyle::StandardPixmap icon, const QString& text,
                                            const QString& tip, const QList<QKeySequence>& keys) {
  auto* action = new QAction(window_.style()->standardIcon(icon), text, &window_);
  Describe(*action, tip, keys);
  window_.addAction(action);  // the keys work anywhere in the window
  return action;
}

QAction* TToolBarFactory::MakeBarCommand(QStyle::StandardPixmap icon, const QString& text,
                                         const QString& tip, const QList<QKeySequence>& keys) {
  // The bar owns this action, and its keys depend on the bar because the window never gets the
  // action itself.
  QAction* action = bar_->addAction(window_.style()->standardIcon(icon), text);
  Describe(*action, tip, keys);
  return action;
}

}  // namespace swaylab
