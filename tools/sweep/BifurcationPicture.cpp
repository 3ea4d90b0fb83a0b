#include "BifurcationPicture.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "platform/canvas/DiagramAxes.h"
#include "plot/NiceTicks.h"

namespace swaylab {
namespace {

// The plot area inside the picture: room for the tick labels, the axis names and the caption.
constexpr int kLeft = 110, kRight = TBifurcationPicture::kWidth - 30;
constexpr int kTop = 50, kBottom = TBifurcationPicture::kHeight - 80;
// The classic figure: the diagram, then the strip of lambda1 under it, with the same room
// below the strip as below the plain diagram.
constexpr int kMeasuredDiagramBottom = 650;
constexpr int kStripTop = kMeasuredDiagramBottom + 30;
constexpr int kStripBottom = TBifurcationPicture::kMeasuredHeight - 80;

/// The colour of a value's points and of its lambda1.
QRgb VerdictColour(TVerdict verdict) {
  switch (verdict) {
    case TVerdict::Periodic:
      return qRgb(25, 90, 200);
    case TVerdict::Chaotic:
      return qRgb(205, 45, 30);
    case TVerdict::Undetermined:
      break;
  }
  return qRgb(150, 150, 150);
}

/// Where the parameter x lies across the plot frame, for the axis low .. high. Differences in
/// halves: the same to the bit, and finite for a range as wide as doubles go.
double Across(double x, double low, double high) {
  return kLeft + (x / 2 - low / 2) / (high / 2 - low / 2) * (kRight - kLeft);
}

/// The values that occur, less the farthest thousandth on each side (a value that runs away
/// must not squeeze the rest into one line), with a margin; 0 and 0 when there is none.
std::pair<double, double> SpreadOf(std::vector<double> values) {
  double low = 0, high = 0;
  if (!values.empty()) {
    const std::size_t cut = values.size() / 1000;
    std::nth_element(values.begin(), values.begin() + cut, values.end());
    low = values[cut];
    std::nth_element(values.begin(), values.end() - 1 - cut, values.end());
    high = values[values.size() - 1 - cut];
  }
  // In halves, which is the same to the bit and does not overflow for the widest spread.
  const double margin = (high / 2 - low / 2) * 0.08;
  return {std::max(low - margin, -DBL_MAX), std::min(high + margin, DBL_MAX)};
}

/// Tick marks below an axis at `bottom`, with their labels unless told.
template <class ToX>
void DrawXTicks(QPainter& painter, const QFontMetrics& metrics, const TTicks& ticks, ToX toX,
                int bottom, bool labels) {
  for (const double tick : ticks.Values) {
    const int x = static_cast<int>(std::lround(toX(tick)));
    painter.drawLine(x, bottom, x, bottom + 6);
    if (!labels) continue;
    const QString text = TickText(tick, TickStep(ticks));
    painter.drawText(x - metrics.horizontalAdvance(text) / 2, bottom + 8 + metrics.ascent(), text);
  }
}

/// Tick marks and labels left of the plot frame.
template <class ToY>
void DrawYTicks(QPainter& painter, const QFontMetrics& metrics, const TTicks& ticks, ToY toY) {
  for (const double tick : ticks.Values) {
    const int y = static_cast<int>(std::lround(toY(tick)));
    painter.drawLine(kLeft - 6, y, kLeft, y);
    const QString text = TickText(tick, TickStep(ticks));
    painter.drawText(kLeft - 10 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2, text);
  }
}

/// The name of a vertical axis, turned up, in the middle of top .. bottom.
void DrawUpLabel(QPainter& painter, const QFontMetrics& metrics, const QString& text, int top,
                 int bottom) {
  painter.save();
  painter.translate(18, (top + bottom) / 2 + metrics.horizontalAdvance(text) / 2);
  painter.rotate(-90);
  painter.drawText(0, 0, text);
  painter.restore();
}

}  // namespace

TBifurcationPicture::TBifurcationPicture(std::string parameter, double from, double to,
                                         bool plotTheta, std::string caption, bool measured)
    : parameter_(std::move(parameter)),
      from_(std::min(from, to)),
      to_(std::max(from, to)),
      plotTheta_(plotTheta),
      caption_(std::move(caption)),
      measured_(measured) {}

void TBifurcationPicture::AddValue(double parameter, const TRunMeasures& measures) {
  values_.push_back({parameter, measures.Lambda1, measures.Verdict, points_.size()});
}

QImage TBifurcationPicture::Draw() const {
  const int height = measured_ ? kMeasuredHeight : kHeight;
  const int bottom = measured_ ? kMeasuredDiagramBottom : kBottom;  // the diagram's foot
  QImage image(kWidth, height, QImage::Format_RGB32);
  image.fill(Qt::white);

  // The vertical range: the reduced angle's turn, or the omegas that occur, with a margin.
  double low = -3.2, high = 3.2;
  if (!plotTheta_) {
    std::vector<double> omegas;
    for (const auto& point : points_)
      if (std::isfinite(point.second)) omegas.push_back(point.second);
    std::tie(low, high) = SpreadOf(std::move(omegas));
  }
  // Plain names, not structured bindings: the lambdas below capture them.
  const std::pair<double, double> yRange = ShownRange(low, high);
  const std::pair<double, double> xRange = ShownRange(from_, to_);
  const double yLow = yRange.first, yHigh = yRange.second;
  const double xLow = xRange.first, xHigh = xRange.second;
  const auto toX = [&](double x) { return Across(x, xLow, xHigh); };
  const auto toY = [&](double y) {
    return bottom - (y / 2 - yLow / 2) / (yHigh / 2 - yLow / 2) * (bottom - kTop);
  };

  // The points: one pixel each, dark or in their value's colour.
  const auto drawPoints = [&](std::size_t first, std::size_t end, QRgb colour) {
    for (std::size_t p = first; p < end; ++p) {
      const double px = std::floor(toX(points_[p].first)), py = std::floor(toY(points_[p].second));
      if (px >= kLeft && px <= kRight && py >= kTop && py <= bottom)
        reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(py)))[static_cast<int>(px)] =
            colour;
    }
  };
  const QRgb dark = qRgb(20, 20, 40);
  const std::size_t unmarked = values_.empty() ? points_.size() : values_.front().FirstPoint;
  drawPoints(0, unmarked, dark);
  for (std::size_t v = 0; v < values_.size(); ++v)
    drawPoints(values_[v].FirstPoint,
               v + 1 < values_.size() ? values_[v + 1].FirstPoint : points_.size(),
               VerdictColour(values_[v].Verdict));

  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(QRect(kLeft, kTop, kRight - kLeft, bottom - kTop));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  painter.setFont(font);
  const QFontMetrics metrics(font);

  // With the strip, the parameter's labels go under it.
  const TTicks xTicks = NiceTicks(xLow, xHigh, 10);
  DrawXTicks(painter, metrics, xTicks, toX, bottom, !measured_);
  DrawYTicks(painter, metrics, NiceTicks(yLow, yHigh, 8), toY);
  if (measured_) DrawStrip(painter, metrics, xLow, xHigh, xTicks);

  // The axis names and the caption.
  const int axisFoot = measured_ ? kStripBottom : kBottom;
  const QString across = QString::fromStdString(parameter_);
  painter.drawText((kLeft + kRight) / 2 - metrics.horizontalAdvance(across) / 2,
                   axisFoot + 30 + metrics.ascent(), across);
  const QString up = plotTheta_ ? QStringLiteral("theta (rad), reduced to one turn")
                                : QStringLiteral("omega (rad/s)");
  DrawUpLabel(painter, metrics, up, kTop, bottom);
  QFont titleFont = font;
  titleFont.setPixelSize(15);
  painter.setFont(titleFont);
  painter.drawText(QRect(kLeft, 8, kRight - kLeft, kTop - 12), Qt::AlignCenter,
                   QStringLiteral("Bifurcation diagram of the driven, damped pendulum"));
  painter.setFont(font);
  painter.drawText(QRect(10, height - 28, kWidth - 20, 22), Qt::AlignCenter,
                   QString::fromStdString(caption_));
  return image;
}

void TBifurcationPicture::DrawStrip(QPainter& painter, const QFontMetrics& metrics, double xLow,
                                    double xHigh, const TTicks& xTicks) const {
  // lambda1's range, which always holds 0: the line between order and chaos.
  std::vector<double> lambdas{0.0};
  for (const TValueMark& value : values_)
    if (std::isfinite(value.Lambda1)) lambdas.push_back(value.Lambda1);
  const std::pair<double, double> spread = SpreadOf(std::move(lambdas));
  const std::pair<double, double> yRange =
      ShownRange(std::min(spread.first, 0.0), std::max(spread.second, 0.0));
  const double yLow = yRange.first, yHigh = yRange.second;
  const auto toX = [&](double x) { return Across(x, xLow, xHigh); };
  const auto toY = [&](double y) {
    return kStripBottom - (y / 2 - yLow / 2) / (yHigh / 2 - yLow / 2) * (kStripBottom - kStripTop);
  };

  painter.drawRect(QRect(kLeft, kStripTop, kRight - kLeft, kStripBottom - kStripTop));
  painter.save();
  painter.setClipRect(
      QRect(kLeft + 1, kStripTop + 1, kRight - kLeft - 1, kStripBottom - kStripTop - 1));
  painter.setPen(QPen(QColor(110, 110, 110), 1, Qt::DashLine));
  const int zero = static_cast<int>(std::lround(toY(0.0)));
  painter.drawLine(kLeft, zero, kRight, zero);
  // A thin line through the values in their order, broken where one has no lambda1; then each
  // value's dot in the colour of its verdict.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(175, 175, 175), 1));
  QPolygonF line;
  const auto drawLine = [&] {
    if (line.size() > 1) painter.drawPolyline(line);
    line.clear();
  };
  for (const TValueMark& value : values_) {
    if (std::isfinite(value.Lambda1))
      line << QPointF(toX(value.Parameter), toY(value.Lambda1));
    else
      drawLine();
  }
  drawLine();
  painter.setPen(Qt::NoPen);
  for (const TValueMark& value : values_) {
    if (!std::isfinite(value.Lambda1)) continue;
    painter.setBrush(QColor(VerdictColour(value.Verdict)));
    painter.drawEllipse(QPointF(toX(value.Parameter), toY(value.Lambda1)), 2.0, 2.0);
  }
  painter.restore();

  DrawXTicks(painter, metrics, xTicks, toX, kStripBottom, true);
  DrawYTicks(painter, metrics, NiceTicks(yLow, yHigh, 4), toY);
  DrawUpLabel(painter, metrics, QStringLiteral("\u03bb\u2081 (1/s)"), kStripTop, kStripBottom);

  // The legend, right under the strip at its right end.
  int x = kRight;
  const int baseline = kStripBottom + 30 + metrics.ascent();
  for (const TVerdict verdict : {TVerdict::Undetermined, TVerdict::Chaotic, TVerdict::Periodic}) {
    const QString name = QString::fromLatin1(VerdictName(verdict).data(),
                                             static_cast<qsizetype>(VerdictName(verdict).size()));
    x -= metrics.horizontalAdvance(name);
    painter.drawText(x, baseline, name);
    x -= 16;
    painter.fillRect(QRect(x, baseline - 10, 10, 10), QColor(VerdictColour(verdict)));
    x -= 18;
  }
}

}  // namespace swaylab
