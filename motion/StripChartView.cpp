#include "StripChartView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "MotionColors.h"

namespace swaylab {
namespace {

constexpr double kAxisMargin = 46, kBottomMargin = 18, kNoAxisMargin = 8;

struct TRange {
  double Low, High;
};

/// The range of the values in view, widened a little and never empty.
TRange FitRange(const TSampleRing& samples, std::size_t first, double TMotionSample::*value) {
  double low = samples[first].*value, high = low;
  for (std::size_t i = first + 1; i < samples.Size(); ++i) {
    const double v = samples[i].*value;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (!std::isfinite(low) || !std::isfinite(high)) return {-1, 1};
  const double pad = std::max((high - low) * 0.08, std::max(std::fabs(high), 1.0) * 1e-6);
  return {low - pad, high + pad};
}

QString TickText(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 6);
  return QString::number(std::fabs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}

}  // namespace

double NiceStep(double range, int parts) {
  if (!(range > 0) || !std::isfinite(range)) return 1;
  const double rough = range / parts;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

TStripChartView::TStripChartView(std::vector<TStripSeries> series, const QString& toolTip,
                                 QWidget* parent)
    : QWidget(parent), series_(std::move(series)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(toolTip);
}

void TStripChartView::Show(const TMotionTrack* track, double windowSeconds) {
  track_ = track;
  windowSeconds_ = windowSeconds;
  update();
}

void TStripChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const bool rightAxis =
      std::any_of(series_.begin(), series_.end(), [](const auto& s) { return s.RightAxis; });
  const QFontMetrics metrics(painter.font());
  const double top = metrics.height() + 4;  // the legend's line above the plot
  const QRectF area(kAxisMargin, top,
                    width() - kAxisMargin - (rightAxis ? kAxisMargin : kNoAxisMargin),
                    height() - top - kBottomMargin);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  // The legend, in the series' colours.
  double legendX = area.left();
  for (const auto& s : series_) {
    painter.setPen(s.Colour);
    painter.drawText(QPointF(legendX, 2 + metrics.ascent()), s.Name);
    legendX += metrics.horizontalAdvance(s.Name) + 18;
  }
  if (track_ == nullptr || track_->Samples().Size() < 2 || area.width() < 4 || area.height() < 4)
    return;

  const TSampleRing& samples = track_->Samples();
  const double newest = samples.Newest().Time;
  const double start = std::max(0.0, newest - windowSeconds_);
  const double end = start + windowSeconds_;
  std::size_t first = samples.Size() - 1;
  while (first > 0 && samples[first - 1].Time >= start) --first;
  const auto xAt = [&](double time) {
    return area.left() + (time - start) / windowSeconds_ * area.width();
  };

  // Time ticks along the bottom.
  const double timeStep = NiceStep(windowSeconds_, std::max(2, int(area.width() / 70)));
  painter.setPen(palette().color(QPalette::Text));
  for (double t = std::ceil(start / timeStep) * timeStep; t <= end; t += timeStep) {
    const double x = xAt(t);
    painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
    painter.drawText(QRectF(x - 30, area.bottom() + 3, 60, kBottomMargin - 3),
                     Qt::AlignHCenter | Qt::AlignTop, TickText(t, timeStep) + " s");
  }

  const std::size_t count = samples.Size() - first;
  // About one point per pixel across: more cannot be seen, and each costs drawing time.
  const std::size_t stride = std::max<std::size_t>(1, count / std::max(1.0, area.width()));
  bool gridDrawn = false;
  for (const auto& s : series_) {
    const TRange range = FitRange(samples, first, s.Value);
    const auto yAt = [&](double v) {
      return area.bottom() - (v - range.Low) / (range.High - range.Low) * area.height();
    };
    // The axis of this series, its labels in its colour.
    const double step = NiceStep(range.High - range.Low, std::max(2, int(area.height() / 28)));
    for (double v = std::ceil(range.Low / step) * step; v <= range.High; v += step) {
      const double y = yAt(v);
      if (!gridDrawn) {
        painter.setPen(motion_colors::kGrid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
      }
      painter.setPen(s.Colour);
      const QRectF label = s.RightAxis ? QRectF(area.right() + 4, y - 8, kAxisMargin - 6, 16)
                                       : QRectF(0, y - 8, kAxisMargin - 4, 16);
      painter.drawText(label, (s.RightAxis ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       TickText(v, step));
    }
    gridDrawn = true;
    QPolygonF line;
    for (std::size_t i = first; i < samples.Size(); i += stride)
      line << QPointF(xAt(samples[i].Time), yAt(samples[i].*s.Value));
    line << QPointF(xAt(samples.Newest().Time), yAt(samples.Newest().*s.Value));
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    // One device pixel wide: antialiased, many times faster to draw than a wider line.
    QPen pen(s.Colour, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPolyline(line);
    painter.restore();
  }
}

}  // namespace swaylab
