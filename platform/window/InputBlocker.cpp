#include "InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace swaylab {

TInputBlocker::TInputBlocker(QWidget& window, TOnDropped onDropped)
    : window_(window.window()), onDropped_(std::move(onDropped)) {
  // Events reach a window's QWindow before any of its widgets: only a filter on the whole
  // application sees them all. It lets every other window's events pass.
  QCoreApplication::instance()->installEventFilter(this);
}

TInputBlocker::~TInputBlocker() { QCoreApplication::instance()->removeEventFilter(this); }

namespace {

bool IsInputEvent(const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::ContextMenu:
      return true;
    case QEvent::Close:
      return event.spontaneous();  // the window manager's close button, not the program's own
    default:
      return false;
  }
}

bool IsMouseEvent(const QEvent& event) {
  return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease ||
         event.type() == QEvent::MouseButtonDblClick;
}

}  // namespace

QWidget* TInputBlocker::BlockedTarget(QObject* receiver, const QEvent& event,
                                      QPoint& position) const {
  if (window_.isNull()) return nullptr;
  // An action's or shortcut's event belongs to the widget that owns it.
  for (QObject* object = receiver; object != nullptr; object = object->parent()) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
      if (widget->window() != window_) return nullptr;
      if (IsMouseEvent(event) && object == receiver)
        position = static_cast<const QMouseEvent&>(event).position().toPoint();
      return widget;
    }
    if (auto* window = qobject_cast<QWindow*>(object)) {
      QWindow* topLevel = window;
      while (topLevel->parent() != nullptr) topLevel = topLevel->parent();
      if (topLevel != window_->windowHandle()) return nullptr;
      if (IsMouseEvent(event)) {
        // The widget under the pointer, as Qt would deliver the click.
        const QPoint inWindow = window_->mapFromGlobal(
            static_cast<const QMouseEvent&>(event).globalPosition().toPoint());
        QWidget* child = window_->childAt(inWindow);
        QWidget* target = child != nullptr ? child : window_.data();
        position = target->mapFrom(window_.data(), inWindow);
        return target;
      }
      QWidget* focus = QApplication::focusWidget();
      if (event.type() != QEvent::Close && focus != nullptr && focus->window() == window_)
        return focus;
      return window_.data();
    }
  }
  return nullptr;
}

bool TInputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (!IsInputEvent(*event)) return false;
  QPoint position;
  QWidget* target = BlockedTarget(watched, *event, position);
  if (target == nullptr) return false;  // another window's input
  if (onDropped_) onDropped_({*event, target, position});
  // A dropped close request must not count as accepted (the window stays open); any other
  // dropped event counts as taken, so that Qt does not offer it to the parent widgets too.
  if (event->type() == QEvent::Close)
    event->ignore();
  else
    event->accept();
  return true;
}

}  // namespace swaylab
