/*
 * Fits text to five characters: "0.98765" becomes "0.987", and "1.5" gains two blanks.
 */
#include "Readouts.h"

#include "runtime/NumberText.h"

namespace swaylab {

std::string FitReadout(std::string text) {
  text.resize(kReadoutLength, ' ');
  return text;
}

std::string ReadoutText(double value) { return FitReadout(FloatToStr(value)); }

}  // namespace swaylab
