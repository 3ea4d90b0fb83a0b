/// \brief The texts of the error box: its message and its caption.
#pragma once

#include <string>
#include <string_view>

namespace swaylab {

/// The error's message with "." appended, unless it is empty or already ends in "." or in a
/// character that sorts below it.
std::string ErrorBoxText(std::string_view message);

/// The application title from the program's path: the file name without directory and without
/// everything from its first ".", first letter in upper case, every later letter in lower case.
std::string ApplicationTitle(std::string_view programPath);

}  // namespace swaylab
