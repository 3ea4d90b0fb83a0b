/// \brief Keeps the user's input from the whole program while a command runs.
#pragma once

#include <QObject>

namespace swaylab {

/// While alive, every mouse click, key, wheel, touch and close request sent to any widget of
/// the application is dropped (not queued for later); painting and timers go on.
class TInputBlocker final : public QObject {
 public:
  TInputBlocker();
  ~TInputBlocker() override;
  TInputBlocker(const TInputBlocker&) = delete;
  TInputBlocker& operator=(const TInputBlocker&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace swaylab
