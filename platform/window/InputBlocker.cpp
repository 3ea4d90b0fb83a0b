#include "InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>

namespace swaylab {

TInputBlocker::TInputBlocker(TDroppedInput onDropped) : onDropped_(std::move(onDropped)) {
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

}  // namespace

bool TInputBlocker::eventFilter(QObject* watched, QEvent* event) {
  if (!IsInputEvent(*event)) return false;
  if (onDropped_) onDropped_(watched, *event);
  event->ignore();  // a dropped close request must not count as accepted
  return true;
}

}  // namespace swaylab
