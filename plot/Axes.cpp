#include "Axes.h"

#include <cmath>
#include <cstdint>

#include "runtime/X87Math.h"

namespace swaylab {
namespace {

/// Trunc of an extended value, keeping the low 32 bits as a pixel coordinate.
std::int32_t TruncPixel(long double value) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(Trunc(value))));
}

// Right and left edges of the plot frame; every horizontal position derives from them.
constexpr double XR = 769;
constexpr double XL = 13;

}  // namespace

void DrawAxes(TCanvas& canvas, double verticalScale) {
  const long double S = verticalScale;
  // Pixels per radian of the ticks and angle labels, stored as a double.
  const double Kx = StoreDouble((std::fabs(XR) - std::fabs(XL)) / 6.283L);
  // 3.1415 * Kx lies just below 378 in extended precision, so XR - A lies just above 391.
  const long double K = Kx;
  const long double A = 3.1415L * K;
  const std::int32_t xc = TruncPixel(XR - A);
  const std::int32_t tickStep = TruncPixel(Kx);

  canvas.SetPenColor(clRed);
  canvas.MoveTo(13, 333);
  canvas.LineTo(769, 333);
  for (int k = 1; k <= 3; ++k) {
    canvas.MoveTo(xc + tickStep * k, 330);
    canvas.LineTo(xc + tickStep * k, 336);
  }
  for (int k = 1; k <= 3; ++k) {
    canvas.MoveTo(xc - tickStep * k, 330);
    canvas.LineTo(xc - tickStep * k, 336);
  }

  canvas.SetBrushColor(clYellow);
  const char* const positive[] = {"1", "2", "3"};
  const char* const negative[] = {"-1", "-2", "-3"};
  for (int k = 1; k <= 3; ++k)
    canvas.TextOut(TruncPixel((XR - 3) - A + k * K), 340, positive[k - 1]);
  canvas.TextOut(712, 310, "Angle (rad)");
  for (int k = 1; k <= 3; ++k)
    canvas.TextOut(TruncPixel((XR - 5) - A - k * K), 340, negative[k - 1]);

  canvas.MoveTo(391, 24);
  canvas.LineTo(391, 641);
  for (int i = 1; i <= 3; ++i) {
    // (i / 3) first, then * 333, then / 1.16, then * S, all in extended precision.
    const long double t = ((static_cast<long double>(i) / 3) * 333 / 1.16L) * S;
    const std::int32_t upper = TruncPixel(333 - t);
    canvas.MoveTo(388, upper);
    canvas.LineTo(394, upper);
    const std::int32_t lower = TruncPixel(t + 333);
    canvas.MoveTo(388, lower);
    canvas.LineTo(394, lower);
  }

  const std::int32_t upperLabelX = TruncPixel((XR - 12) - A);
  canvas.TextOut(upperLabelX, TruncPixel(327 - 8325.0L / 29 * S), "3");
  canvas.TextOut(upperLabelX, TruncPixel(327 - 5550.0L / 29 * S), "2");
  canvas.TextOut(upperLabelX, TruncPixel(327 - 2775.0L / 29 * S), "1");
  canvas.TextOut(TruncPixel((XR + 10) - A), 29, "Ang. velocity (rad/sec.)");
  canvas.TextOut(379, 338, "0");
  const std::int32_t lowerLabelX = TruncPixel((XR - 15) - A);
  canvas.TextOut(lowerLabelX, TruncPixel(2579.0L / 29 * S + 333), "-1");
  canvas.TextOut(lowerLabelX, TruncPixel(5363.0L / 29 * S + 333), "-2");
  canvas.TextOut(lowerLabelX, TruncPixel(8147.0L / 29 * S + 333), "-3");
}

}  // namespace swaylab
