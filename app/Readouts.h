/// \brief The texts of the three readouts.
#pragma once

#include <string>

namespace swaylab {

/// A readout holds five characters: the first five of the value's text, padded with blanks.
inline constexpr std::size_t kReadoutLength = 5;

/// The readout text of a value: FloatToStr, cut or padded to five characters.
std::string ReadoutText(double value);

/// Cuts or pads any text to the readout's five characters.
std::string FitReadout(std::string text);

}  // namespace swaylab
