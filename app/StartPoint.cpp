/*
 * Turns a clicked pixel into the texts of a starting angle and angular velocity, dividing its
 * offset from the plot's origin by the pixels per unit.
 */
#include "StartPoint.h"

#include "plot/PlotFrame.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "runtime/X87Math.h"
#include "sim/PixelMapping.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

/// Rounded to 4 decimal places (ties to even), as the field will hold it.
std::string FourDecimals(long double value) {
  return FloatToStr(static_cast<double>(RoundIntegral(value * 10000.0L) / 10000.0L));
}

}  // namespace

bool InPlotFrame(int x, int y) {
  return x >= kPlotFrame.Left && x < kPlotFrame.Right && y >= kPlotFrame.Top &&
         y < kPlotFrame.Bottom;
}

TStartPointTexts StartPointTexts(int x, int y, std::string_view scaleText) {
  TStartPointTexts texts;
  // One pixel right of the origin, x = 392, gives 1 / 119 = 0.008403..., held as 0.0084.
  texts.Theta = FourDecimals(static_cast<long double>(x - kOriginX) / kPixelsPerRadian);
  double scale = 0;
  try {
    scale = StoreDouble(StrToFloat(scaleText));
  } catch (const ERuntimeError&) {
    return texts;
  }
  // A scale of 0 would divide by zero. Pixel rows grow downwards, so y is subtracted from the
  // origin to make upward positive.
  if (scale != 0)
    texts.Omega =
        FourDecimals(static_cast<long double>(kOriginY - y) / (kPixelsPerRadianPerSecond * scale));
  return texts;
}

}  // namespace swaylab
