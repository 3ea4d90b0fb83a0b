/// \brief Keeps the user's input from one top-level window while a command of that window runs.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QEvent;
class QWidget;
class QWindow;

namespace swaylab {

/// An input event that the blocker dropped, resolved to the widget it was meant for.
struct TDroppedInput {
  const QEvent& Event;
  /// The widget Qt would have delivered it to. The window system addresses a click and a
  /// close request to the window's QWindow first; such an event is resolved here: a mouse
  /// event to the widget under the pointer, anything else to the top-level widget.
  QWidget* Target;
  /// A mouse event's position in Target's coordinates.
  QPoint Position;
};

/// While alive, every mouse click, key, wheel, touch and close request for the given top-level
/// window, its child widgets and its QWindow is dropped (not queued for later); painting and
/// timers go on, and every other window of the program keeps answering. The command may look
/// at each dropped event first (to stop on a key, say): it is dropped all the same.
class TInputBlocker final : public QObject {
 public:
  using TOnDropped = std::function<void(const TDroppedInput& input)>;
  explicit TInputBlocker(QWidget& window, TOnDropped onDropped = {});
  ~TInputBlocker() override;
  TInputBlocker(const TInputBlocker&) = delete;
  TInputBlocker& operator=(const TInputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  /// The widget of the blocked window that `receiver` stands for, or nullptr when the event is
  /// for another window.
  QWidget* BlockedTarget(QObject* receiver, const QEvent& event, QPoint& position) const;

  QPointer<QWidget> window_;
  TOnDropped onDropped_;
};

}  // namespace swaylab
