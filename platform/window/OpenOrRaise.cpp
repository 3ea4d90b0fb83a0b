/*
 * Raises and activates a window, showing it first if hidden.
 */
#include "OpenOrRaise.h"

#include <QWidget>

namespace swaylab {

void OpenOrRaise(QWidget& window, const std::function<void()>& opened) {
  // Read before show() changes it.
  const bool open = window.isVisible();
  if (!open) window.show();
  window.raise();
  window.activateWindow();
  if (!open) opened();
}

}  // namespace swaylab
