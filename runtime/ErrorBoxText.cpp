/*
 * Turns an error message and a program path into display texts by string work alone.
 */
#include "ErrorBoxText.h"

#include <cctype>

namespace swaylab {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The unsigned comparison puts bytes from 0x80 up above '.', so a message ending in a UTF-8
  // letter gets its full stop, while one ending in '!' does not.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

std::string ApplicationTitle(std::string_view programPath) {
  const std::size_t slash = programPath.find_last_of('/');
  std::string_view name =
      slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  std::string title;
  for (const char c : name)
    title += static_cast<char>(title.empty() ? std::toupper(static_cast<unsigned char>(c))
                                             : std::tolower(static_cast<unsigned char>(c)));
  return title;
}

}  // namespace swaylab
