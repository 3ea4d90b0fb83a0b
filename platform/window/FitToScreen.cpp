#include "FitToScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace swaylab {
namespace {

/// Room left for a window manager's title bar and borders while the window has none yet.
constexpr QSize kFrameAllowance(16, 48);

}  // namespace

void FitToScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect available = screen->availableGeometry();
  QSize frame = window.frameGeometry().size() - window.geometry().size();
  if (!window.isVisible() || frame.isEmpty()) frame = kFrameAllowance;
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  // The least size: the layout's, within the room; set explicitly, it overrides the layout's.
  QSize least = window.minimumSizeHint();
  if (!least.isValid()) least = window.minimumSize();
  window.setMinimumSize(least.boundedTo(room).boundedTo(window.size()));
  window.resize(window.size().boundedTo(room));
  // A window placed partly off the screen comes back inside it.
  const QRect placed(window.pos(), window.size() + frame);
  if (window.isVisible() && !available.contains(placed))
    window.move(
        std::clamp(placed.left(), available.left(), available.right() - placed.width() + 1),
        std::clamp(placed.top(), available.top(), available.bottom() - placed.height() + 1));
}

}  // namespace swaylab
