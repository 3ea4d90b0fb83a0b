#include "ImageCanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ProgramFonts.h"

namespace swaylab {
namespace {

QRgb ToRgb(TColor color) { return qRgb(color.R, color.G, color.B); }

}  // namespace

TImageCanvas::TImageCanvas(QImage& image) : image_(image) { SetFont(WindowFont()); }

void TImageCanvas::SetFont(const TFont& font) {
  font_ = font;
  qfont_ = ToQFont(font);
}

void TImageCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penX_ = x;
  penY_ = y;
}

void TImageCanvas::SetPixel(std::int64_t x, std::int64_t y, QRgb color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = color;
}

void TImageCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const QRgb color = ToRgb(penColor_);
  const std::int64_t x0 = penX_, y0 = penY_, x1 = x, y1 = y;
  if (y0 == y1 || x0 == x1) {
    // Straight lines, clipped to the image first (their ends may lie far outside it).
    const bool horizontal = y0 == y1;
    const std::int64_t from = horizontal ? x0 : y0, to = horizontal ? x1 : y1;
    const std::int64_t step = to > from ? 1 : -1;
    const std::int64_t limit = horizontal ? image_.width() : image_.height();
    std::int64_t first = from, last = to - step;  // the end point is not painted
    if (step < 0) std::swap(first, last);
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, limit - 1);
    for (std::int64_t i = first; i <= last; ++i)
      horizontal ? SetPixel(i, y0, color) : SetPixel(x0, i, color);
  } else {
    // Bresenham, every pixel from the start up to but not including the end.
    const std::int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t error = dx + dy, px = x0, py = y0;
    while (px != x1 || py != y1) {
      SetPixel(px, py, color);
      const std::int64_t twice = 2 * error;
      if (twice >= dy) error += dy, px += sx;
      if (twice <= dx) error += dx, py += sy;
    }
  }
  MoveTo(x, y);
}

QSize TImageCanvas::TextCellSize(std::string_view text) const {
  const QFontMetrics metrics(qfont_);
  return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))),
          metrics.height()};
}

void TImageCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  const QFontMetrics metrics(qfont_);
  const int width = metrics.horizontalAdvance(qtext);
  const int height = metrics.height();
  // The cell may lie anywhere in the 32-bit plane (a large scale puts labels far away): its
  // edges are worked out in 64 bits and only a cell that meets the image is painted.
  const std::int64_t left = x, top = y, right = left + width, bottom = top + height;
  if (right > 0 && bottom > 0 && left < image_.width() && top < image_.height()) {
    const TRect cell =
        Rect(x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
    FillRect(cell);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qfont_);
    painter.setPen(QColor(ToRgb(font_.Color)));
    // Keep the text inside its cell, as the opaque box promises.
    painter.setClipRect(QRect(x, y, width, height));
    painter.drawText(x, y + metrics.ascent(), qtext);
  }
  // The pen's x is a 32-bit coordinate: past the edge of the plane it wraps around.
  MoveTo(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(width)),
      y);
}

void TImageCanvas::FillRect(const TRect& rect) {
  const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.Right, image_.width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, image_.height());
  const QRgb color = ToRgb(brushColor_);
  for (std::int64_t y = top; y < bottom; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    std::fill(line + left, line + std::max(left, right), color);
  }
}

}  // namespace swaylab
