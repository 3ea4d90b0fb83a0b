/// \brief Numbers as CSV text: the same bytes whatever the locale.
#pragma once

#include <charconv>
#include <string>

namespace swaylab {

/// Appends a double with 17 significant digits and "." as the decimal point, as "%.17g" in
/// the "C" locale ("nan", "inf" and "-inf" for those).
inline void AppendCsvNumber(std::string& text, double value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr;
  text.append(buffer, end);
}

/// Appends an integer in decimal.
template <class Integer>
void AppendCsvInteger(std::string& text, Integer value) {
  char buffer[24];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace swaylab
