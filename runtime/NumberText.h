/// \brief Conversions between texts and numbers with the program's accepted forms and messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace swaylab {

/// The decimal separator used in both directions ('.' until set).
char DecimalSeparator();
void SetDecimalSeparator(char separator);

/// Reads the decimal separator of the user's regional settings (LC_ALL, LC_NUMERIC, LANG),
/// without changing the process locale; '.' when none is set or the locale is unknown.
char DecimalSeparatorFromEnvironment();

/// Text to extended value: blanks around, optional sign, digits with an optional decimal
/// separator and further digits, optional exponent. Throws EConvertError with
/// "'<text>' is not a valid floating point value" otherwise, or when the value lies beyond
/// the extended range.
long double StrToFloat(std::string_view text);

/// Text to 32-bit integer: leading blanks, optional sign, decimal digits in range, or at most
/// eight hexadecimal digits after $, x, X, 0x or 0X. Throws EConvertError with
/// "'<text>' is not a valid integer value" otherwise.
std::int32_t StrToInt(std::string_view text);

/// General format with at most 15 significant digits: plain notation for magnitudes from
/// 0.0001 with at most 15 integer digits, otherwise d.dddE-n; zero is "0".
std::string FloatToStr(long double value);

/// Replaces the '.' of a text written in program notation by the current decimal separator.
std::string WithDecimalSeparator(std::string_view text);

/// The other way: the current decimal separator of a text replaced by '.', as the CSV files
/// write every number.
std::string WithDecimalPoint(std::string_view text);

}  // namespace swaylab
