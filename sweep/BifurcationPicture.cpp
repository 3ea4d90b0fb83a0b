#include "BifurcationPicture.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace swaylab {
namespace {

// The plot area inside the picture: room for the tick labels, the axis names and the caption.
constexpr int kLeft = 110, kRight = TBifurcationPicture::kWidth - 30;
constexpr int kTop = 50, kBottom = TBifurcationPicture::kHeight - 80;

QString TickText(double value, double step) {
  // As many decimals as the step needs.
  const int decimals = std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return QString::fromLatin1(text);
}

/// The range shown for [low, high]: a single value or an empty range gets room around it.
std::pair<double, double> ShownRange(double low, double high) {
  if (!(low < high)) {
    const double pad = std::max(std::fabs(low) * 0.05, 0.5);
    return {low - pad, high + pad};
  }
  return {low, high};
}

/// Up to about `count` round tick values covering [low, high].
std::vector<double> NiceTicks(double low, double high, int count) {
  std::vector<double> ticks;
  if (!(high > low) || !std::isfinite(high - low)) return ticks;
  const double raw = (high - low) / std::max(count, 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (magnitude * factor >= raw) {
      step = magnitude * factor;
      break;
    }
  for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1)
    ticks.push_back(k * step == 0 ? 0.0 : k * step);
  return ticks;
}

}  // namespace

TBifurcationPicture::TBifurcationPicture(std::string parameter, double from, double to,
                                         bool plotTheta, std::string caption)
    : parameter_(std::move(parameter)),
      from_(std::min(from, to)),
      to_(std::max(from, to)),
      plotTheta_(plotTheta),
      caption_(std::move(caption)) {}

QImage TBifurcationPicture::Draw() const {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);

  // The vertical range: the reduced angle's turn, or the omegas that occur, with a margin.
  double low = -3.2, high = 3.2;
  if (!plotTheta_) {
    // The omegas that occur, less the farthest thousandth on each side: a value that runs away
    // before its fault must not squeeze every attractor into one line.
    std::vector<double> omegas;
    for (const auto& point : points_)
      if (std::isfinite(point.second)) omegas.push_back(point.second);
    low = high = 0;
    if (!omegas.empty()) {
      const std::size_t cut = omegas.size() / 1000;
      std::nth_element(omegas.begin(), omegas.begin() + cut, omegas.end());
      low = omegas[cut];
      std::nth_element(omegas.begin(), omegas.end() - 1 - cut, omegas.end());
      high = omegas[omegas.size() - 1 - cut];
    }
    const double margin = (high - low) * 0.04;
    low -= margin;
    high += margin;
  }
  // Plain names, not structured bindings: the lambdas below capture them.
  const std::pair<double, double> yRange = ShownRange(low, high);
  const std::pair<double, double> xRange = ShownRange(from_, to_);
  const double yLow = yRange.first, yHigh = yRange.second;
  const double xLow = xRange.first, xHigh = xRange.second;
  const auto toX = [&](double x) { return kLeft + (x - xLow) / (xHigh - xLow) * (kRight - kLeft); };
  const auto toY = [&](double y) {
    return kBottom - (y - yLow) / (yHigh - yLow) * (kBottom - kTop);
  };

  // The points: one dark pixel each.
  const QRgb dark = qRgb(20, 20, 40);
  for (const auto& [x, y] : points_) {
    const double px = std::floor(toX(x)), py = std::floor(toY(y));
    if (px >= kLeft && px <= kRight && py >= kTop && py <= kBottom)
      reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(py)))[static_cast<int>(px)] = dark;
  }

  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(QRect(kLeft, kTop, kRight - kLeft, kBottom - kTop));
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  painter.setFont(font);
  const QFontMetrics metrics(font);

  const std::vector<double> xTicks = NiceTicks(xLow, xHigh, 10);
  for (const double tick : xTicks) {
    const int x = static_cast<int>(std::lround(toX(tick)));
    painter.drawLine(x, kBottom, x, kBottom + 6);
    const QString text = TickText(tick, xTicks.size() > 1 ? xTicks[1] - xTicks[0] : 1);
    painter.drawText(x - metrics.horizontalAdvance(text) / 2, kBottom + 8 + metrics.ascent(), text);
  }
  const std::vector<double> yTicks = NiceTicks(yLow, yHigh, 8);
  for (const double tick : yTicks) {
    const int y = static_cast<int>(std::lround(toY(tick)));
    painter.drawLine(kLeft - 6, y, kLeft, y);
    const QString text = TickText(tick, yTicks.size() > 1 ? yTicks[1] - yTicks[0] : 1);
    painter.drawText(kLeft - 10 - metrics.horizontalAdvance(text), y + metrics.ascent() / 2, text);
  }

  // The axis names and the caption.
  const QString across = QString::fromStdString(parameter_);
  painter.drawText((kLeft + kRight) / 2 - metrics.horizontalAdvance(across) / 2,
                   kBottom + 30 + metrics.ascent(), across);
  const QString up = plotTheta_ ? QStringLiteral("theta (rad), reduced to one turn")
                                : QStringLiteral("omega (rad/s)");
  painter.save();
  painter.translate(18, (kTop + kBottom) / 2 + metrics.horizontalAdvance(up) / 2);
  painter.rotate(-90);
  painter.drawText(0, 0, up);
  painter.restore();
  QFont titleFont = font;
  titleFont.setPixelSize(15);
  painter.setFont(titleFont);
  painter.drawText(QRect(kLeft, 8, kRight - kLeft, kTop - 12), Qt::AlignCenter,
                   QStringLiteral("Bifurcation diagram of the driven, damped pendulum"));
  painter.setFont(font);
  painter.drawText(QRect(10, kHeight - 28, kWidth - 20, 22), Qt::AlignCenter,
                   QString::fromStdString(caption_));
  return image;
}

}  // namespace swaylab
