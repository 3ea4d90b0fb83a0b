// StrToInt on any text: a value or the conversion error. A decimal text that converts gives the
// value that a plain wide parse of the same digits gives.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

namespace {

/// The value of an all-decimal text ("[blanks][sign]digits"), or false when it is not one.
bool PlainDecimal(const std::string& text, long double& value) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string::npos) return false;
  bool negative = false;
  if (text[pos] == '+' || text[pos] == '-') negative = text[pos++] == '-';
  if (pos == text.size()) return false;
  value = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return false;
    value = value * 10 + (text[pos] - '0');
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  long double plain = 0;
  const bool decimal = PlainDecimal(text, plain);
  const bool inRange = decimal && plain >= -2147483648.0L && plain <= 2147483647.0L;
  try {
    const std::int32_t value = swaylab::StrToInt(text);
    if (decimal && (!inRange || value != plain)) __builtin_trap();
  } catch (const swaylab::EConvertError& error) {
    if (inRange) __builtin_trap();
    // what() ends at a NUL of the text; the message holds the whole text up to it.
    const std::string expected = "'" + text + "' is not a valid integer value";
    if (std::string(error.what()) != expected.substr(0, expected.find('\0'))) __builtin_trap();
  }
  return 0;
}
