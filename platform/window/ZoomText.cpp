/*
 * Rounds a value to decimals chosen from the pixel size.
 */
#include "ZoomText.h"

#include <algorithm>
#include <cmath>

#include "runtime/NumberText.h"

namespace swaylab {

std::string ZoomText(double value, double pixel) {
  // A pixel of 0.02 gives 1.7, so 2 decimals; a pixel of 50 gives -1, clamped to 0.
  const int decimals =
      pixel > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(pixel))), 0, 14) : 14;
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;
  // Scaling a huge value can overflow; it is then written unrounded.
  return FloatToStr(std::isfinite(rounded) ? rounded : value);
}

}  // namespace swaylab
