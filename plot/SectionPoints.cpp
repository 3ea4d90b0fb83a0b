#include "SectionPoints.h"

namespace swaylab {
namespace {

/// 32-bit pixel arithmetic wraps around, as the pixel values themselves do.
std::int32_t Wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

void PlotPoint(TCanvas& canvas, std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize) {
  const std::int64_t x = pixelX, y = pixelY, size = pixelSize;
  canvas.FillRect(Rect(Wrapped(x - size), Wrapped(y - size), Wrapped(x + size), Wrapped(y + size)));
}

}  // namespace swaylab
