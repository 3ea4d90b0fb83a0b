/// \brief The contrast of two colours as WCAG 2 defines it, for the window's lines of text.
#pragma once

#include <algorithm>
#include <cmath>

#include "plot/Canvas.h"

namespace swaylab::test {

/// Relative luminance of an sRGB colour, as WCAG 2 defines it.
inline double RelativeLuminance(TColor color) {
  const auto linear = [](std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.R) + 0.7152 * linear(color.G) + 0.0722 * linear(color.B);
}

/// WCAG 2 contrast ratio, from 1 (none) to 21 (black on white).
inline double ContrastRatio(TColor a, TColor b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace swaylab::test
