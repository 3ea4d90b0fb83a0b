/*
 * Draws a canvas's strokes through a QPainter, in logical pixels. Straight lines, text grounds and
 * rectangles become filled rectangles that Fill clips to the area, while slanted lines and glyphs
 * go to the painter between save and restore, so that their clip, pen, font and scale do not leak
 * into later drawing. Colours, font and pen position carry over from call to call; LineTo and
 * TextOut leave the pen where they end.
 */
#include "PainterCanvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ProgramFonts.h"

namespace swaylab {
namespace {

QColor ToQColor(TColor color) { return {color.R, color.G, color.B}; }

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter, const QRect& area, double devicePixelRatio)
    : painter_(painter), area_(area), ratio_(devicePixelRatio) {
  SetFont(WindowFont());
}

void TPainterCanvas::SetFont(const TFont& font) {
  font_ = font;
  // The default ratio of 1 gives the face that measures the cell, ratio_ the face that is drawn.
  cellFont_ = ToQFont(font);
  qfont_ = ToQFont(font, ratio_);
}

void TPainterCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penX_ = x;
  penY_ = y;
}

void TPainterCanvas::Fill(std::int64_t left, std::int64_t top, std::int64_t right,
                          std::int64_t bottom, TColor color) {
  left = std::max<std::int64_t>(left, area_.left());
  top = std::max<std::int64_t>(top, area_.top());
  // QRect's right() and bottom() are the last pixels inside, so adding 1 makes the edges exclusive
  // like the caller's.
  right = std::min<std::int64_t>(right, area_.right() + 1);
  bottom = std::min<std::int64_t>(bottom, area_.bottom() + 1);
  if (left >= right || top >= bottom) return;
  painter_.fillRect(QRect(static_cast<int>(left), static_cast<int>(top),
                          static_cast<int>(right - left), static_cast<int>(bottom - top)),
                    ToQColor(color));
}

void TPainterCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const std::int64_t x0 = penX_, y0 = penY_, x1 = x, y1 = y;
  if (y0 == y1 || x0 == x1) {
    // The pixels from the start up to but not including the end, as one rectangle.
    const std::int64_t stepX = x1 > x0 ? 1 : -1, stepY = y1 > y0 ? 1 : -1;
    // Going left from x 5 to 2, the step is -1 and endX is 3: pixels 3 to 5 are filled, 2 is not.
    const std::int64_t endX = y0 == y1 ? x1 - stepX : x1, endY = x0 == x1 ? y1 - stepY : y1;
    // A line of no length paints nothing; without this test both steps would be -1 and a block of
    // 2 by 2 pixels would be filled.
    if (!(x0 == x1 && y0 == y1))
      Fill(std::min(x0, endX), std::min(y0, endY), std::max(x0, endX) + 1, std::max(y0, endY) + 1,
           penColor_);
  } else {
    // A slanted line from pixel centre to pixel centre (the picture's own strokes are all
    // straight across or up).
    painter_.save();
    painter_.setClipRect(area_);
    painter_.setPen(QPen(ToQColor(penColor_), 1, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(QPointF(static_cast<double>(x0) + 0.5, static_cast<double>(y0) + 0.5),
                      QPointF(static_cast<double>(x1) + 0.5, static_cast<double>(y1) + 0.5));
    painter_.restore();
  }
  MoveTo(x, y);
}

void TPainterCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  // The cell and the baseline are the image canvas's, so that the picture keeps its layout;
  // the outline face is narrowed to the cell where it is wider.
  const QFontMetrics cellMetrics(cellFont_);
  const int width = cellMetrics.horizontalAdvance(qtext);
  const int height = cellMetrics.height();
  const std::int64_t left = x, top = y, right = left + width, bottom = top + height;
  if (right > area_.left() && bottom > area_.top() && left <= area_.right() &&
      top <= area_.bottom()) {
    Fill(left, top, right, bottom, brushColor_);
    const double advance = QFontMetricsF(qfont_).horizontalAdvance(qtext);
    painter_.save();
    painter_.setClipRect(QRect(x, y, width, height).intersected(area_));
    painter_.setFont(qfont_);
    painter_.setPen(ToQColor(font_.Color));
    painter_.translate(x, y + cellMetrics.ascent());
    // The origin already lies at the baseline's start, so the text shrinks towards its left edge:
    // an advance of 50 in a cell of 40 is drawn at 0.8 of its width.
    if (advance > width && advance > 0) painter_.scale(width / advance, 1);
    painter_.drawText(QPointF(0, 0), qtext);
    painter_.restore();
  }
  // The pen advances even when the cell lies outside the area and nothing was painted.
  MoveTo(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(width)),
      y);
}

void TPainterCanvas::FillRect(const TRect& rect) {
  Fill(rect.Left, rect.Top, rect.Right, rect.Bottom, brushColor_);
}

}  // namespace swaylab
