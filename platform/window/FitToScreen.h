/// \brief Keeping a window of the program within its screen.
#pragma once

class QWidget;

namespace swaylab {

/// Shrinks a top-level window that would not fit its screen's available area (less room for
/// the window manager's frame) to fit it, and lets it be made smaller than its preferred size:
/// its least size becomes at most that area, and at most its layout's least size. Call it after
/// the window has its preferred size.
void FitToScreen(QWidget& window);

}  // namespace swaylab
