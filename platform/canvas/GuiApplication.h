/// \brief A Qt Gui application for programs that draw without a window.
#pragma once

namespace swaylab {

/// Makes sure a QGuiApplication exists, for programs without a window: without a display it
/// renders offscreen. Loads the program's fonts. The numeric locale stays "C".
void EnsureGuiApplication();

}  // namespace swaylab
