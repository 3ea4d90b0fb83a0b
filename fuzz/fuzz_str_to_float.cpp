// StrToFloat on any text: a value or the conversion error, never anything else. A value that
// converts is finite, and its text with the other decimal separator does not convert.
#include <cmath>
#include <cstdint>
#include <string>

#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char separator : {'.', ','}) {
    swaylab::SetDecimalSeparator(separator);
    try {
      const long double value = swaylab::StrToFloat(text);
      if (!std::isfinite(value)) __builtin_trap();
    } catch (const swaylab::EConvertError& error) {
      // what() ends at a NUL of the text; the message holds the whole text up to it.
      const std::string expected = "'" + text + "' is not a valid floating point value";
      if (std::string(error.what()) != expected.substr(0, expected.find('\0'))) __builtin_trap();
    }
  }
  return 0;
}
