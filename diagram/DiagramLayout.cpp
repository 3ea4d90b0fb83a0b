/*
 * Divides a picture into the diagram's frame and an optional strip below it, with margins taken
 * from the font, then builds the scales that map results into those frames. DiagramLayout comes
 * first; DiagramScale and StripScale take its result and derive the same horizontal range, so the
 * columns of both frames line up.
 */
#include "DiagramLayout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace swaylab {
namespace {

// Both ends start at 0, so the zero line is inside even when all values have one sign. Values from
// 0.1 to 0.5 keep low at 0, and the margin of 0.5 * 0.08 = 0.04 gives -0.04 to 0.54.
double StripLow(const TDiagramResults& results, double& high) {
  double low = 0;
  high = 0;
  for (const TValueSummary& summary : results.Summaries())
    if (summary.Measures && std::isfinite(summary.Measures->Lambda1)) {
      low = std::min(low, summary.Measures->Lambda1);
      high = std::max(high, summary.Measures->Lambda1);
    }
  if (high - low < 0.02) {  // no curve yet, or a flat one: a sensible span around it
    low -= 0.01;
    high += 0.01;
  }
  const double margin = (high - low) * 0.08;
  high += margin;
  return low - margin;
}

}  // namespace

TDiagramLayout DiagramLayout(QSize size, const QFont& font, TDiagramParts parts) {
  const QFontMetrics metrics(font);
  const int line = metrics.height();
  const int left = line + 12 + metrics.horizontalAdvance(QStringLiteral("-0.000")) + 10;
  const int right =
      std::max(size.width() - std::max(16, metrics.horizontalAdvance('0') * 3), left + 20);
  const int top = parts.Titled ? 2 * line + 12 : line / 2 + 8;
  // Under the frames: the tick labels, the parameter's name and, titled, the caption.
  const int bottom = size.height() - (2 * line + 18 + (parts.Titled ? line + 10 : 0));
  const int gap = line / 2 + 8;
  // At least 40, even in a picture too small for it; the frames then run past `bottom`.
  const int plots = std::max(bottom - top - gap, 40);
  TDiagramLayout layout;
  layout.Titled = parts.Titled;
  if (!parts.Strip) {
    layout.Diagram = QRect(QPoint(left, top), QPoint(right, top + plots + gap));
    return layout;
  }
  // With plots = 500 and line = 16 the strip gets 100, within the limits 24 and 128, and the
  // diagram about 400.
  const int strip = std::clamp(plots / 5, 24, 8 * line);
  layout.Diagram = QRect(QPoint(left, top), QPoint(right, top + plots - strip));
  layout.Strip = QRect(QPoint(left, top + plots - strip + gap), QPoint(right, top + plots + gap));
  return layout;
}

TDiagramScale DiagramScale(const TDiagramLayout& layout, const TDiagramResults& results) {
  const TDiagramPoints& points = results.Points();
  const auto x = ShownRange(std::min(results.Values().From(), results.Values().To()),
                            std::max(results.Values().From(), results.Values().To()));
  double low = points.Low(), high = points.High();
  if (!points.Zoomed()) {
    if (const auto reached = points.Reached()) {
      // In steps of 1/64 of the levels, with one step of margin on each side.
      const int step = std::max(points.Levels() / 64, 1);
      // With 2048 levels a step is 32: levels 100 to 500 give first = 96 - 32 = 64 and last = 512
      // + 32 = 544.
      const int first = reached->first / step * step - step;
      const int last = (reached->second / step + 1) * step + step;
      low = points.LevelLow(first);
      high = points.LevelLow(last);
    }
  }
  const QRect& frame = layout.Diagram;
  return {frame.left(), frame.top(), frame.right(), frame.bottom(), x.first, x.second, low, high};
}

TDiagramScale StripScale(const TDiagramLayout& layout, const TDiagramResults& results) {
  const auto x = ShownRange(std::min(results.Values().From(), results.Values().To()),
                            std::max(results.Values().From(), results.Values().To()));
  double high = 0;
  const double low = StripLow(results, high);
  const QRect& frame = layout.Strip;
  return {frame.left(), frame.top(), frame.right(), frame.bottom(), x.first, x.second, low, high};
}

// A frame 1000 pixels wide with 401 columns at ratio 1 has room for 2.5, cut to 2; with 2001
// columns 0.5 is raised to 1. A single column divides by 1, not 0.
int ColumnWidth(const TDiagramScale& scale, int count, double pixelRatio) {
  const double room = (scale.Right - scale.Left) * pixelRatio / std::max(count - 1, 1);
  return std::clamp(static_cast<int>(room), 1, std::max(1, static_cast<int>(2 * pixelRatio)));
}

}  // namespace swaylab
