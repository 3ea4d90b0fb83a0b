/// \brief The error box: how an error that ends a command is shown to the user.
#pragma once

#include <string_view>

class QMessageBox;
class QWidget;

namespace swaylab {

/// Shows the modal error box: error icon, OK button, the message with its closing period, and
/// the application title (from the program's file name) as caption.
void ShowErrorBox(QWidget* parent, std::string_view message);

/// The same box, modal to the parent's window only and returning at once: the program's other
/// windows go on and keep answering. The box deletes itself when closed.
QMessageBox* OpenErrorBox(QWidget* parent, std::string_view message);

}  // namespace swaylab
