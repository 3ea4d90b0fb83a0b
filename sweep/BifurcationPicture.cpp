#include "BifurcationPicture.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/canvas/DiagramAxes.h"

namespace swaylab {
namespace {

// The plot area inside the picture: room for the tick labels, the axis names and the caption.
constexpr int kLeft = 110, kRight = TBifurcationPicture::kWidth - 30;
constexpr int kTop = 50, kBottom = TBifurcationPicture::kHeight - 80;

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
    // In halves, which is the same to the bit and does not overflow for the widest spread.
    const double margin = (high / 2 - low / 2) * 0.08;
    low = std::max(low - margin, -DBL_MAX);
    high = std::min(high + margin, DBL_MAX);
  }
  const std::pair<double, double> yRange = ShownRange(low, high);
  const std::pair<double, double> xRange = ShownRange(from_, to_);
  const TDiagramScale scale{kLeft,        kTop,          kRight,       kBottom,
                            xRange.first, xRange.second, yRange.first, yRange.second};

  // The points: one dark pixel each.
  const QRgb dark = qRgb(20, 20, 40);
  for (const auto& [x, y] : points_) {
    const double px = std::floor(scale.ToX(x)), py = std::floor(scale.ToY(y));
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

  DrawTicksAcross(painter, scale, 10);
  DrawTicksUp(painter, scale, 8);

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
