/// \brief Opening a window of the program that may be open already.
#pragma once

#include <functional>

class QWidget;

namespace swaylab {

/// Brings an open window to the front as it is. A hidden one is shown in front, and then
/// `opened` runs: what the window takes afresh each time it opens.
void OpenOrRaise(QWidget& window, const std::function<void()>& opened);

}  // namespace swaylab
