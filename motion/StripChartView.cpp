#include "StripChartView.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "MotionColors.h"

namespace swaylab {
namespace {

constexpr double kAxisMargin = 46, kBottomMargin = 18;

struct TRange {
  double Low, High;
  bool Widened = false;  // to the series' minimum span
};

/// The range of the values in view, widened a little and never empty, then as wide as the
/// series asks (its minimum span and the range it always shows).
TRange FitRange(const TSampleRing& samples, std::size_t first, const TStripSeries& series) {
  double low = samples[first].*series.Value, high = low;
  for (std::size_t i = first + 1; i < samples.Size(); ++i) {
    const double v = samples[i].*series.Value;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  TRange range{-1, 1};
  if (std::isfinite(low) && std::isfinite(high)) {
    const double pad = std::max((high - low) * 0.08, std::max(std::fabs(high), 1.0) * 1e-6);
    range = {low - pad, high + pad};
  }
  if (std::isfinite(series.AlwaysLow)) range.Low = std::min(range.Low, series.AlwaysLow);
  if (std::isfinite(series.AlwaysHigh)) range.High = std::max(range.High, series.AlwaysHigh);
  if (range.High - range.Low < series.MinimumSpan) {
    const double middle = (range.Low + range.High) / 2;
    range = {middle - series.MinimumSpan / 2, middle + series.MinimumSpan / 2, true};
  }
  return range;
}

/// The values from `low` to `high` that are whole multiples of `step`.
std::vector<double> Ticks(double low, double high, double step) {
  std::vector<double> ticks;
  for (double v = std::ceil(low / step) * step; v <= high; v += step) ticks.push_back(v);
  return ticks;
}

/// A series' axis: the range it shows and the step of its ticks. A range widened to its minimum
/// span (a value that has hardly moved yet), or that would hold fewer than two ticks, reaches
/// out to whole steps.
struct TAxis {
  TRange Range;
  double Step;
};
TAxis AxisOf(TRange range, double areaHeight) {
  const double step = NiceStep(range.High - range.Low, std::max(2, int(areaHeight / 28)));
  if (range.Widened || Ticks(range.Low, range.High, step).size() < 2)
    range = {std::floor(range.Low / step) * step, std::ceil(range.High / step) * step};
  return {range, step};
}

/// The oldest sample within `windowSeconds` of the newest.
std::size_t FirstInView(const TSampleRing& samples, double windowSeconds) {
  const double start = std::max(0.0, samples.Newest().Time - windowSeconds);
  std::size_t first = samples.Size() - 1;
  while (first > 0 && samples[first - 1].Time >= start) --first;
  return first;
}

QString TickText(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step))), 0, 6);
  return QString::number(std::fabs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}

/// One device pixel wide: antialiased, many times faster to draw than a wider line.
QPen ThinPen(const QColor& colour, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, 1, style);
  pen.setCosmetic(true);
  return pen;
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

QRectF TStripChartView::PlotArea() const {
  const double top = fontMetrics().height() + 4;  // the legend's line above the plot
  return {kAxisMargin, top, width() - 2 * kAxisMargin, height() - top - kBottomMargin};
}

std::vector<double> TStripChartView::AxisTicks(std::size_t index) const {
  if (track_ == nullptr || track_->Samples().Size() < 1) return {};
  const TSampleRing& samples = track_->Samples();
  const TAxis axis =
      AxisOf(FitRange(samples, FirstInView(samples, windowSeconds_), series_.at(index)),
             PlotArea().height());
  return Ticks(axis.Range.Low, axis.Range.High, axis.Step);
}

std::pair<double, double> TStripChartView::TimeRange() const {
  const double newest =
      track_ != nullptr && track_->Samples().Size() > 0 ? track_->Samples().Newest().Time : 0;
  const double start = std::max(0.0, newest - windowSeconds_);
  return {start, start + windowSeconds_};
}

void TStripChartView::Show(const TMotionTrack* track, double windowSeconds) {
  const double newest =
      track != nullptr && track->Samples().Size() > 0 ? track->Samples().Newest().Time : -1;
  const double secondsPerPixel = windowSeconds / std::max(1.0, PlotArea().width());
  const bool moved = track != track_ || windowSeconds != windowSeconds_ ||
                     newest < paintedNewest_ || newest - paintedNewest_ >= secondsPerPixel;
  track_ = track;
  windowSeconds_ = windowSeconds;
  if (moved && isVisible()) update();
}

void TStripChartView::SetGuide(std::optional<TStripGuide> guide) {
  guide_ = std::move(guide);
  update();
}

void TStripChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  const QFontMetrics metrics(painter.font());
  const QRectF area = PlotArea();
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
  // The legend, in the series' colours.
  double legendX = area.left();
  const auto legend = [&](const QString& name, const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(QPointF(legendX, 2 + metrics.ascent()), name);
    legendX += metrics.horizontalAdvance(name) + 18;
  };
  for (const auto& s : series_) legend(s.Name, s.Colour);
  if (guide_) legend(guide_->Name, guide_->Colour);
  paintedNewest_ =
      track_ != nullptr && track_->Samples().Size() > 0 ? track_->Samples().Newest().Time : -1;
  if (track_ == nullptr || track_->Samples().Size() < 1 || area.width() < 4 || area.height() < 4)
    return;

  const TSampleRing& samples = track_->Samples();
  // Two names, not a structured binding: the lambda below captures the start.
  const std::pair<double, double> range = TimeRange();
  const double start = range.first, end = range.second;
  const std::size_t first = FirstInView(samples, windowSeconds_);
  const auto xAt = [&](double time) {
    return area.left() + (time - start) / windowSeconds_ * area.width();
  };

  // Time ticks along the bottom.
  const double timeStep = NiceStep(windowSeconds_, std::max(2, int(area.width() / 70)));
  painter.setPen(palette().color(QPalette::Text));
  for (const double t : Ticks(start, end, timeStep)) {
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
    const TAxis axis = AxisOf(FitRange(samples, first, s), area.height());
    const TRange& range = axis.Range;
    const auto yAt = [&](double v) {
      return area.bottom() - (v - range.Low) / (range.High - range.Low) * area.height();
    };
    // The axis of this series, its labels in its colour.
    const double step = axis.Step;
    for (const double v : Ticks(range.Low, range.High, step)) {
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
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::Antialiasing);
    if (guide_ && !gridDrawn) {
      painter.setPen(ThinPen(guide_->Colour, Qt::DashLine));
      painter.drawLine(QPointF(xAt(start), yAt(guide_->Start + guide_->Slope * start)),
                       QPointF(xAt(end), yAt(guide_->Start + guide_->Slope * end)));
    }
    gridDrawn = true;
    if (samples.Size() >= 2) {
      QPolygonF line;
      for (std::size_t i = first; i < samples.Size(); i += stride)
        line << QPointF(xAt(samples[i].Time), yAt(samples[i].*s.Value));
      line << QPointF(xAt(samples.Newest().Time), yAt(samples.Newest().*s.Value));
      painter.setPen(ThinPen(s.Colour));
      painter.drawPolyline(line);
    }
    painter.restore();
  }
}

}  // namespace swaylab
