/*
 * Converts between texts and numbers independently of the process locale: strtold and snprintf run
 * under a "C" locale, and the separator is put in or taken out by hand. StrToFloat checks the form
 * of the text itself and hands strtold only a normalized copy, while StrToInt collects its digits
 * in 64 bits. FloatToStr prints in exponent form, takes the digits apart and lays them out again.
 * The floating-point conversions share one separator, so setting it changes reading and writing
 * together.
 */
#include "NumberText.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FloatFaults.h"

namespace swaylab {
namespace {

char gDecimalSeparator = '.';

/// The "C" locale, so that parsing and printing never depend on the process locale.
locale_t CLocale() {
  // Created at the first call and kept until the process ends; callers must not free it.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for any other character is what ends the hexadecimal loop in StrToInt.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

/// Holds the "C" locale for the calling thread while alive.
class ScopedCLocale {
 public:
  // uselocale() switches only the calling thread and returns what it had before, which the
  // destructor puts back. snprintf needs this because it takes no locale argument, unlike
  // strtold_l.
  ScopedCLocale() : previous_(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(previous_); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t previous_;
};

}  // namespace

char DecimalSeparator() { return gDecimalSeparator; }

void SetDecimalSeparator(char separator) { gDecimalSeparator = separator; }

char DecimalSeparatorFromEnvironment() {
  const locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // The separator is a single char, so a radix of several bytes falls back to '.'. The character
  // is copied out here because `radix` may not be used after freelocale().
  const char separator = (radix != nullptr && std::strlen(radix) == 1) ? radix[0] : '.';
  freelocale(user);
  return separator;
}

long double StrToFloat(std::string_view text) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  while (pos < end && text[pos] == ' ') ++pos;
  std::string normalized;  // the number in "C" notation, for strtold
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) normalized += text[pos++];
  // Digits on both sides of the separator count together: "5." and ".5" pass, while "." alone has
  // none and is refused.
  std::size_t digits = 0;
  while (pos < end && IsDigit(text[pos])) normalized += text[pos++], ++digits;
  if (pos < end && text[pos] == gDecimalSeparator) {
    normalized += '.';
    ++pos;
    while (pos < end && IsDigit(text[pos])) normalized += text[pos++], ++digits;
  }
  if (digits == 0) ThrowNotFloat(text);
  if (pos < end && (text[pos] == 'E' || text[pos] == 'e')) {
    normalized += 'e';
    ++pos;
    if (pos < end && (text[pos] == '+' || text[pos] == '-')) normalized += text[pos++];
    std::size_t exponentDigits = 0;
    while (pos < end && IsDigit(text[pos])) normalized += text[pos++], ++exponentDigits;
    // An exponent mark needs at least one digit after it, so "1E" and "1E+" are refused.
    if (exponentDigits == 0) ThrowNotFloat(text);
  }
  while (pos < end && text[pos] == ' ') ++pos;
  if (pos != end) ThrowNotFloat(text);
  // strtold rounds correctly to the 64-bit significand; beyond the extended range it gives
  // infinity, which the conversion does not accept.
  const long double value = strtold_l(normalized.c_str(), nullptr, CLocale());
  // "1E5000" becomes infinity and is refused; a number too small for the type, such as "1E-5000",
  // becomes 0 and is accepted.
  if (std::isinf(value)) ThrowNotFloat(text);
  return value;
}

std::int32_t StrToInt(std::string_view text) {
  std::size_t pos = 0;
  const std::size_t end = text.size();
  while (pos < end && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < end && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  std::int64_t magnitude = 0;
  if (pos < end &&
      (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X' ||
       (text[pos] == '0' && pos + 1 < end && (text[pos + 1] == 'x' || text[pos + 1] == 'X')))) {
    // "0x" takes two characters, while "$", "x" and "X" take one. A '0' without an x after it
    // never gets here and is read as decimal.
    pos += text[pos] == '0' ? 2 : 1;
    const std::size_t first = pos;
    // Only the first eight digits are accumulated: a longer text is refused below, and
    // accumulating it would overflow.
    for (; pos < end && HexDigitValue(text[pos]) >= 0; ++pos)
      if (pos - first < 8) magnitude = magnitude * 16 + HexDigitValue(text[pos]);
    const std::size_t count = pos - first;
    if (count == 0 || count > 8 || pos != end) ThrowNotInteger(text);
    // Eight hexadecimal digits are the 32 bits of the value: $FFFFFFFF is -1.
    const auto bits =
        static_cast<std::uint32_t>(negative ? 0 - static_cast<std::uint64_t>(magnitude)
                                            : static_cast<std::uint64_t>(magnitude));
    // The negation is done in 64 bits and cut to the low 32, so "-$1" gives -1 and "-$FFFFFFFF"
    // gives 1.
    return static_cast<std::int32_t>(bits);
  }
  const std::size_t first = pos;
  while (pos < end && IsDigit(text[pos])) {
    magnitude = magnitude * 10 + (text[pos++] - '0');
    // Checking after each digit keeps the 64-bit sum from overflowing. The bound is one above the
    // largest positive value so that "-2147483648" passes; without the minus, the check after the
    // loop refuses it.
    if (magnitude > 2147483648LL) ThrowNotInteger(text);
  }
  // Blanks after the number are refused here, while StrToFloat skips them.
  if (pos == first || pos != end) ThrowNotInteger(text);
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) ThrowNotInteger(text);
  return static_cast<std::int32_t>(value);
}

std::string FloatToStr(long double value) {
  // Negative zero compares equal as well, so it loses its sign.
  if (value == 0.0L) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";

  // Eighteen significant digits, correctly rounded from the exact binary value, then rounded
  // half up to fifteen on the sixteenth digit.
  char buffer[64];
  {
    const ScopedCLocale cLocale;
    std::snprintf(buffer, sizeof buffer, "%.17Le", value);
  }
  const bool negative = buffer[0] == '-';
  const char* mantissa = buffer + (negative ? 1 : 0);
  std::string digits;  // 18 digits
  const char* p = mantissa;
  for (; *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  int exponent = std::atoi(p + 1);

  std::string rounded = digits.substr(0, 15);
  // Index 15 is the sixteenth digit; the two after it do not affect the rounding.
  if (digits[15] >= '5') {
    int i = 14;
    while (i >= 0 && rounded[i] == '9') rounded[i--] = '0';
    if (i >= 0) {
      ++rounded[i];
    } else {
      // All fifteen digits were 9 and are now 0. The new leading 1 pushes out the last 0 and the
      // exponent grows by one: fifteen nines with exponent 0 end up as "1" with exponent 1,
      // printed as "10".
      rounded.insert(rounded.begin(), '1');
      rounded.pop_back();
      ++exponent;
    }
  }
  while (rounded.size() > 1 && rounded.back() == '0') rounded.pop_back();

  std::string result = negative ? "-" : "";
  // Tested after rounding, since a carry may have raised the exponent.
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      result += '0';
      result += gDecimalSeparator;
      // Digits "125" with exponent -3 get two zeros after the separator: 0.00125.
      result.append(static_cast<std::size_t>(-exponent - 1), '0');
      return result + rounded;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    // Stripped zeros that belong to the integer part are put back: digits "12" with exponent 5
    // need six places and give "120000".
    if (rounded.size() <= integerDigits)
      return result + rounded + std::string(integerDigits - rounded.size(), '0');
    return result + rounded.substr(0, integerDigits) + gDecimalSeparator +
           rounded.substr(integerDigits);
  }
  result += rounded[0];
  if (rounded.size() > 1) {
    result += gDecimalSeparator;
    result += rounded.substr(1);
  }
  result += 'E';
  // The exponent gets no plus sign and no padding: 1.5E20, 1E-5.
  result += std::to_string(exponent);
  return result;
}

std::string WithDecimalSeparator(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == '.') c = gDecimalSeparator;
  return result;
}

std::string WithDecimalPoint(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c == gDecimalSeparator) c = '.';
  return result;
}

}  // namespace swaylab
