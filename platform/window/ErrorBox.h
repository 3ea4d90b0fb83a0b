/// \brief The error box: how an error that ends a command is shown to the user.
#pragma once

#include <string_view>

class QWidget;

namespace swaylab {

/// Shows the modal error box: error icon, OK button, the message with its closing period, and
/// the application title (from the program's file name) as caption.
void ShowErrorBox(QWidget* parent, std::string_view message);

}  // namespace swaylab
