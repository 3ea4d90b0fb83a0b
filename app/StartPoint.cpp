#include "StartPoint.h"

#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/X87Math.h"
#include "sim/PixelMapping.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

constexpr int kFrameLeft = 13, kFrameTop = 24, kFrameWidth = 756, kFrameHeight = 617;

/// Rounded to 4 decimal places (ties to even), as the field will hold it.
std::string FourDecimals(long double value) {
  return FloatToStr(static_cast<double>(RoundIntegral(value * 10000.0L) / 10000.0L));
}

}  // namespace

bool InPlotFrame(int x, int y) {
  return x >= kFrameLeft && x < kFrameLeft + kFrameWidth && y >= kFrameTop &&
         y < kFrameTop + kFrameHeight;
}

TStartPointTexts StartPointTexts(int x, int y, std::string_view scaleText) {
  TStartPointTexts texts;
  texts.Theta = FourDecimals(static_cast<long double>(x - kOriginX) / 119.0L);
  double scale = 0;
  try {
    scale = StoreDouble(StrToFloat(scaleText));
  } catch (const ERuntimeError&) {
    return texts;
  }
  if (scale != 0)
    texts.Omega = FourDecimals(static_cast<long double>(kOriginY - y) / (97.104L * scale));
  return texts;
}

}  // namespace swaylab
