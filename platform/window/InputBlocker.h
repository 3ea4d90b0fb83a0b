/// \brief Keeps the user's input from the whole program while a command runs.
#pragma once

#include <QObject>
#include <functional>

namespace swaylab {

/// While alive, every mouse click, key, wheel, touch and close request sent to any widget of
/// the application is dropped (not queued for later); painting and timers go on. The command
/// may look at each dropped event first (to stop on a key, say): it is dropped all the same.
class TInputBlocker final : public QObject {
 public:
  using TDroppedInput = std::function<void(QObject* receiver, const QEvent& event)>;
  explicit TInputBlocker(TDroppedInput onDropped = {});
  ~TInputBlocker() override;
  TInputBlocker(const TInputBlocker&) = delete;
  TInputBlocker& operator=(const TInputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDroppedInput onDropped_;
};

}  // namespace swaylab
