/*
 * Draws a computed basin as a square of coloured starts with axes, a title and a legend.
 * PaintBasins does all the drawing on whatever painter it is given, and both public picture
 * functions go through it, so an image and a page share one layout. FrameSide fixes the square's
 * side from the grid, and the picture's size and every position follow from it. Positions are in
 * the painter's own units; only the raster branch works in device pixels.
 */
#include "BasinsPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "diagram/DiagramPicture.h"
#include "platform/canvas/DiagramAxes.h"

namespace swaylab {
namespace {

// The margins around the frame hold the axes and titles, and the legend's width is added on the
// right: a frame of 400 gives a picture of 780 x 520.
constexpr int kLeft = 80, kTop = 50, kBottom = 70, kLegend = 300;

/// The frame's side: each start some whole number of pixels wide up to 400 pixels, beyond
/// that one pixel per start up to 1200, and 1200 for larger grids (each pixel the nearest
/// start).
int FrameSide(int cells) {
  if (cells >= 400) return std::min(cells, 1200);
  // The division rounds up to the whole pixels per start that reach 400: 150 starts get 3 pixels
  // each and a side of 450. It needs at least one cell.
  return cells * ((400 + cells - 1) / cells);
}

QString LegendText(const TBasin& basin, const TBasinAttractor& a) {
  return QStringLiteral("%1: period %2, rotation %3, %4%")
      .arg(a.Label)
      .arg(a.Orbit.Period)
      .arg(a.Orbit.Rotation(), 0, 'g', 4)
      .arg(100 * basin.Share(a), 0, 'f', 1);
}

}  // namespace

// Colours repeat after twelve labels, so label 12 looks like label 0. Negative labels must be
// caught before the cast to an unsigned index.
QRgb BasinColour(int label) {
  static constexpr std::array<QRgb, 12> kColours = {0xff1f77b4, 0xffff7f0e, 0xff2ca02c, 0xffd62728,
                                                    0xff9467bd, 0xff8c564b, 0xffe377c2, 0xff7f7f7f,
                                                    0xffbcbd22, 0xff17becf, 0xffaec7e8, 0xffffbb78};
  if (label < 0) return 0xff000000;
  return kColours[static_cast<std::size_t>(label) % kColours.size()];
}

namespace {

QSize BasinPictureSize(const TBasin& basin) {
  const int side = FrameSide(basin.Settings.Cells);
  return {kLeft + side + kLegend, kTop + side + kBottom};
}

void PaintBasins(QPainter& painter, const TBasin& basin) {
  const TBasinSettings& s = basin.Settings;
  const int side = FrameSide(s.Cells);
  // i counts along theta0 and j along omega0 from the lowest row; the labels are stored row by row
  // with i fastest.
  const auto colourAt = [&](int i, int j) {
    return BasinColour(basin.Labels[static_cast<std::size_t>(j) * s.Cells + i]);
  };
  if (PaintsVectors(painter)) {
    // On a PDF page, one image pixel per start, stretched over the frame (which writes it
    // lossless): sharp at any size.
    QImage cells(s.Cells, s.Cells, QImage::Format_RGB32);
    // Image rows run downwards and omega0 upwards, so the top row takes the last j.
    for (int y = 0; y < s.Cells; ++y) {
      auto* line = reinterpret_cast<QRgb*>(cells.scanLine(y));
      for (int i = 0; i < s.Cells; ++i) line[i] = colourAt(i, s.Cells - 1 - y);
    }
    painter.drawImage(QRectF(kLeft, kTop, side, side), cells);
  } else {
    // Each device pixel the start under it.
    const double ratio = painter.device()->devicePixelRatioF();
    // With a ratio of 2 a side of 400 becomes 800 device pixels; the ratio set on the image brings
    // it back to 400 units when drawn.
    const int pixels = static_cast<int>(std::lround(side * ratio));
    QImage cells(pixels, pixels, QImage::Format_RGB32);
    cells.setDevicePixelRatio(ratio);
    for (int y = 0; y < pixels; ++y) {
      auto* line = reinterpret_cast<QRgb*>(cells.scanLine(y));
      // The quotient stays below Cells because the pixel's index is below pixels: with 2000 starts
      // on 1200 pixels, the last index 1199 gives 1998. The product is taken in 64 bits so that a
      // large grid cannot overflow it.
      const int j = static_cast<int>(static_cast<std::int64_t>(pixels - 1 - y) * s.Cells / pixels);
      for (int x = 0; x < pixels; ++x)
        line[x] = colourAt(static_cast<int>(static_cast<std::int64_t>(x) * s.Cells / pixels), j);
    }
    painter.drawImage(QPoint(kLeft, kTop), cells);
  }
  painter.setFont(DiagramFont());
  const QFontMetrics metrics(painter.font());
  painter.setPen(QPen(Qt::black, 1));
  // The frame's corners lie outside the square of starts, so its line covers none of them.
  const TDiagramScale scale{kLeft - 1,  kTop - 1,    kLeft + side, kTop + side,
                            s.ThetaLow, s.ThetaHigh, s.OmegaLow,   s.OmegaHigh};
  painter.drawRect(QRect(QPoint(scale.Left, scale.Top), QPoint(scale.Right, scale.Bottom)));
  DrawTicksAcross(painter, scale, std::max(2, side / 80));
  DrawTicksUp(painter, scale, std::max(2, side / 60));
  painter.drawText(QRect(kLeft, kTop + side + 30, side, metrics.height()), Qt::AlignCenter,
                   QStringLiteral("θ0 (rad)"));
  painter.save();
  // After the turn the text runs upwards from the origin, which therefore sits half the text's
  // length below the frame's middle.
  painter.translate(18,
                    kTop + side / 2 + metrics.horizontalAdvance(QStringLiteral("ω0 (rad/s)")) / 2);
  painter.rotate(-90);
  painter.drawText(0, 0, QStringLiteral("ω0 (rad/s)"));
  painter.restore();
  painter.drawText(kLeft, kTop - 30 + metrics.ascent(),
                   QStringLiteral("Basins of attraction: q = %1, g = %2, ωD = %3")
                       .arg(s.Parameters.QualityFactor, 0, 'g', 6)
                       .arg(s.Parameters.ForceAmplitude, 0, 'g', 6)
                       .arg(s.Parameters.DriveFrequency, 0, 'g', 6));
  // The legend: a square of each attractor's colour and its period, rotation and share.
  const int square = metrics.ascent();
  const int x = kLeft + side + 20;
  int y = kTop;
  // Each call moves y down one row, so the order of calls is the order in the legend.
  const auto entry = [&](QRgb colour, const QString& text) {
    painter.fillRect(QRect(x, y, square, square), QColor::fromRgb(colour));
    painter.drawText(x + square + 8, y + metrics.ascent(), text);
    y += metrics.height() + 6;
  };
  for (const TBasinAttractor& a : basin.Attractors) {
    // Attractors that would pass the frame's bottom are left out. The unresolved entry skips this
    // test and starts at most 6 units below the frame, in the bottom margin.
    if (y + metrics.height() > kTop + side) break;
    entry(BasinColour(a.Label), LegendText(basin, a));
  }
  if (basin.Unresolved > 0)
    entry(BasinColour(kUnresolved), QStringLiteral("unresolved, %1%")
                                        .arg(100.0 * static_cast<double>(basin.Unresolved) /
                                                 static_cast<double>(basin.StartCount()),
                                             0, 'f', 1));
}

}  // namespace

QImage BasinPicture(const TBasin& basin) {
  // A new QImage holds undefined pixels, so it is filled before anything is painted.
  QImage image(BasinPictureSize(basin), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintBasins(painter, basin);
  return image;
}

// Both functions refer to the basin and paint only when called.
TPictureDrawing BasinDrawing(const TBasin& basin) {
  return {BasinPictureSize(basin),
          [&basin](QPainter& painter, double) { PaintBasins(painter, basin); },
          [&basin] { return BasinPicture(basin); }};
}

}  // namespace swaylab
