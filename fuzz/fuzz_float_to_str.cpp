// FloatToStr on any extended value: its text converts back with StrToFloat to a value that
// writes the same text (the same fifteen significant digits), close to the original.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  long double value = 0;
  if (size == sizeof(double)) {
    double d;
    std::memcpy(&d, data, sizeof d);
    value = d;
  } else if (size >= 10) {
    std::memcpy(&value, data, 10);
  } else {
    return 0;
  }
  if (!std::isfinite(value)) return 0;
  for (const char separator : {'.', ','}) {
    swaylab::SetDecimalSeparator(separator);
    const std::string text = swaylab::FloatToStr(value);
    const long double reparsed = swaylab::StrToFloat(text);
    if (swaylab::FloatToStr(reparsed) != text) __builtin_trap();
    // The text is the value rounded to eighteen digits, then half up to fifteen: within
    // 0.5e-14 + 0.5e-17 of the value relative to its leading digit (subnormal values have
    // fewer digits of their own).
    const bool normal = std::fabs(value) >= 0x1p-16300L;
    if (normal && std::fabs(reparsed - value) > std::fabs(value) * 5.0500001e-15L) __builtin_trap();
  }
  return 0;
}
