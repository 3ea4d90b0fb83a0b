#include "DiagramPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/runtime/NumberText.h"
#include "sweep/SweepRecord.h"

namespace swaylab {
namespace {

const QColor kPointColor(20, 20, 40);
const QColor kPeriodicColor(30, 90, 200);
const QColor kChaoticColor(205, 40, 40);
const QColor kUndeterminedColor(130, 130, 130);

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

void PaintRotated(QPainter& painter, int x, int centreY, const QString& text) {
  const QFontMetrics metrics(painter.font());
  painter.save();
  painter.translate(x, centreY + metrics.horizontalAdvance(text) / 2);
  painter.rotate(-90);
  painter.drawText(0, 0, text);
  painter.restore();
}

/// Tick marks across without labels, for the diagram above the strip.
void PaintMarksAcross(QPainter& painter, const TDiagramScale& scale, int count) {
  for (const double tick : NiceTicks(scale.XLow, scale.XHigh, count).Values) {
    const int x = static_cast<int>(std::lround(scale.ToX(tick)));
    painter.drawLine(x, scale.Bottom, x, scale.Bottom + 4);
  }
}

void PaintStripCurve(QPainter& painter, const TDiagramScale& scale,
                     const TDiagramResults& results) {
  const auto& summaries = results.Summaries();
  painter.save();
  painter.setClipRect(QRect(QPoint(scale.Left, scale.Top), QPoint(scale.Right, scale.Bottom)));
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath curve;
  bool open = false;
  for (const TValueSummary& summary : summaries) {
    if (!summary.Measures || !std::isfinite(summary.Measures->Lambda1) ||
        !std::isfinite(summary.Value)) {
      open = false;
      continue;
    }
    const QPointF point(scale.ToX(summary.Value), scale.ToY(summary.Measures->Lambda1));
    if (open)
      curve.lineTo(point);
    else
      curve.moveTo(point);
    open = true;
  }
  painter.setPen(QPen(QColor(150, 150, 150), 1));
  painter.drawPath(curve);
  // The dots over the curve, coloured by verdict; few columns get larger dots.
  const double radius = summaries.size() > 300 ? 1.2 : 2.0;
  painter.setPen(Qt::NoPen);
  for (const TValueSummary& summary : summaries) {
    if (!summary.Measures || !std::isfinite(summary.Measures->Lambda1) ||
        !std::isfinite(summary.Value))
      continue;
    const TVerdict verdict = summary.Measures->Verdict;
    painter.setBrush(verdict == TVerdict::Periodic  ? kPeriodicColor
                     : verdict == TVerdict::Chaotic ? kChaoticColor
                                                    : kUndeterminedColor);
    painter.drawEllipse(QPointF(scale.ToX(summary.Value), scale.ToY(summary.Measures->Lambda1)),
                        radius, radius);
  }
  painter.restore();
}

}  // namespace

QFont DiagramFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  return font;
}

TDiagramLayout DiagramLayout(QSize size, const QFont& font, bool titled) {
  const QFontMetrics metrics(font);
  const int line = metrics.height();
  const int left = line + 12 + metrics.horizontalAdvance(QStringLiteral("-0.000")) + 10;
  const int right = size.width() - std::max(16, metrics.horizontalAdvance('0') * 3);
  const int top = titled ? 2 * line + 12 : line / 2 + 8;
  // Under the strip: the tick labels, the parameter's name and, titled, the caption.
  const int bottom = size.height() - (2 * line + 18 + (titled ? line + 10 : 0));
  const int gap = line / 2 + 8;
  const int plots = std::max(bottom - top - gap, 40);
  const int strip = std::clamp(plots / 5, 24, 8 * line);
  TDiagramLayout layout;
  layout.Titled = titled;
  layout.Diagram =
      QRect(QPoint(left, top), QPoint(std::max(right, left + 20), top + plots - strip));
  layout.Strip = QRect(QPoint(left, top + plots - strip + gap),
                       QPoint(std::max(right, left + 20), top + plots + gap));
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

int ColumnWidth(const TDiagramScale& scale, int count, double pixelRatio) {
  const double room = (scale.Right - scale.Left) * pixelRatio / std::max(count - 1, 1);
  return std::clamp(static_cast<int>(room), 1, std::max(1, static_cast<int>(2 * pixelRatio)));
}

void PaintColumns(QImage& image, const TDiagramScale& scale, double pixelRatio,
                  const TDiagramResults& results, int first) {
  const TDiagramPoints& points = results.Points();
  const int width = ColumnWidth(scale, results.Values().Count(), pixelRatio);
  const QRgb colour = kPointColor.rgb();
  const int columns = static_cast<int>(points.Columns().size());
  // Device pixels from the frame's corner.
  const auto deviceX = [&](double x) { return (x - scale.Left) * pixelRatio; };
  const auto deviceY = [&](double y) { return (y - scale.Top) * pixelRatio; };
  for (int k = first; k < columns; ++k) {
    const double value = results.Summaries()[static_cast<std::size_t>(k)].Value;
    if (!std::isfinite(value)) continue;
    const int x0 = static_cast<int>(std::floor(deviceX(scale.ToX(value)))) - (width - 1) / 2;
    const int xFirst = std::max(x0, 0), xLast = std::min(x0 + width - 1, image.width() - 1);
    if (xFirst > xLast) continue;
    for (const std::uint16_t level : points.Columns()[static_cast<std::size_t>(k)].Levels) {
      const double top = deviceY(scale.ToY(points.LevelLow(level + 1)));
      const double bottom = deviceY(scale.ToY(points.LevelLow(level)));
      if (!(bottom >= 0 && top < image.height())) continue;
      const int yFirst = std::max(static_cast<int>(std::floor(top)), 0);
      const int yLast =
          std::min(std::max(yFirst, static_cast<int>(std::ceil(bottom)) - 1), image.height() - 1);
      for (int y = yFirst; y <= yLast; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = xFirst; x <= xLast; ++x) line[x] = colour;
      }
    }
  }
}

TDiagramTexts DiagramTexts(const TDiagramSettings& settings) {
  TDiagramTexts texts;
  const std::string_view label = FieldInfo(settings.Varied).Label;
  texts.Across = MayVary(settings.Varied)
                     ? QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()))
                     : QString();
  texts.Up = settings.Vertical == TVertical::Theta ? QStringLiteral("θ (rad), reduced")
                                                   : QStringLiteral("ω (rad/s)");
  texts.Title = QStringLiteral("Bifurcation diagram of the driven, damped pendulum");
  texts.Caption = QString::fromStdString(SweepCaption(settings));
  return texts;
}

void PaintDiagram(QPainter& painter, const TDiagramLayout& layout, const TDiagramResults* results,
                  const QImage* points, const QString& hint) {
  const QFontMetrics metrics(painter.font());
  const QRect& frame = layout.Diagram;
  painter.setPen(QPen(Qt::black, 1));
  if (results == nullptr) {
    painter.drawRect(frame);
    painter.drawRect(layout.Strip);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, hint);
    return;
  }
  const TDiagramScale scale = DiagramScale(layout, *results);
  const TDiagramScale strip = StripScale(layout, *results);
  if (points != nullptr) {
    painter.drawImage(QRectF(frame.left(), frame.top(), frame.width(), frame.height()), *points);
  } else {
    const double ratio = painter.device()->devicePixelRatioF();
    QImage image(static_cast<int>(std::ceil(frame.width() * ratio)),
                 static_cast<int>(std::ceil(frame.height() * ratio)), QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintColumns(image, scale, ratio, *results, 0);
    painter.drawImage(QRectF(frame.left(), frame.top(), frame.width(), frame.height()), image);
  }
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(frame);
  painter.drawRect(layout.Strip);
  const int across =
      std::max(2, frame.width() / (metrics.horizontalAdvance(QStringLiteral("0.0000")) * 2));
  PaintMarksAcross(painter, scale, across);
  DrawTicksUp(painter, scale, std::max(2, frame.height() / (metrics.height() * 3)));
  DrawTicksAcross(painter, strip, across);
  DrawTicksUp(painter, strip, std::max(2, layout.Strip.height() / (metrics.height() * 2)));

  // The zero line of the strip, then its curve.
  const int zero = static_cast<int>(std::lround(strip.ToY(0)));
  painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
  painter.drawLine(strip.Left + 1, zero, strip.Right - 1, zero);
  PaintStripCurve(painter, strip, *results);

  const TDiagramTexts texts = DiagramTexts(results->Settings());
  painter.setPen(Qt::black);
  const int line = metrics.height();
  painter.drawText(QRect(frame.left(), layout.Strip.bottom() + line + 12, frame.width(), line),
                   Qt::AlignCenter, texts.Across);
  PaintRotated(painter, 4 + metrics.ascent(), frame.center().y(), texts.Up);
  PaintRotated(painter, 4 + metrics.ascent(), layout.Strip.center().y(),
               QStringLiteral("λ₁ (1/s)"));
  if (layout.Titled) {
    QFont title = painter.font();
    title.setPixelSize(title.pixelSize() > 0 ? title.pixelSize() + 2 : 15);
    painter.save();
    painter.setFont(title);
    painter.drawText(QRect(frame.left(), 4, frame.width(), frame.top() - 8), Qt::AlignCenter,
                     texts.Title);
    painter.restore();
    painter.drawText(
        QRect(8, layout.Strip.bottom() + 2 * line + 20,
              painter.device()->width() / painter.device()->devicePixelRatioF() - 16, line + 4),
        Qt::AlignCenter, texts.Caption);
  }
}

QImage DiagramPicture(QSize size, double pixelRatio, const QFont& font,
                      const TDiagramResults* results, bool titled) {
  QImage image(size * pixelRatio, QImage::Format_RGB32);
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  PaintDiagram(painter, DiagramLayout(size, font, titled), results, nullptr);
  return image;
}

}  // namespace swaylab
