/*
 * Paints a plane's results as one picture: the coloured cells, the axes around them, the title,
 * the caption and the legend. PaintPlane leads the work: it takes the frame from PlaneFrame, has
 * PaintPlanePoints fill an image with the cells, and then draws ticks and texts around it.
 * PlanePicture and PlaneDrawing both end there with one size and font, the first for an image, the
 * second for a file. The painter's font must be set beforehand, since the margins and line heights
 * come from its metrics.
 */
#include "PlanePicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "PlaneColours.h"
#include "diagram/DiagramPicture.h"
#include "platform/canvas/DiagramAxes.h"
#include "runtime/NumberText.h"
#include "sweep/PlaneRecord.h"

namespace swaylab {
namespace {

// The pixels kept for the legend. PlaneFrame ends the frame this much and 30 more before the right
// edge, and PaintPlane starts the legend 30 right of the frame, so at a width of 1200 the frame
// ends at 970 and the legend begins at 1000.
constexpr int kLegendWidth = 200;

QString Label(TParameterField field) {
  const std::string_view label = FieldInfo(field).Label;
  return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
}

/// The values' range as the axis shows it: each value in the middle of its cell.
std::pair<double, double> CellRange(const TSweepRange& range) {
  // A single value has no step to take half of, so ShownRange chooses the range around it.
  if (range.Count() < 2) return ShownRange(range.From(), range.To());
  const double low = std::min(range.From(), range.To()), high = std::max(range.From(), range.To());
  // Half a step, widening the range at both ends: 48 values from 0.9 to 1.5 give 0.3 / 47 ≈
  // 0.0064, so the axis runs from 0.8936 to 1.5064. The ends are halved before the subtraction so
  // that a huge range cannot overflow.
  const double half = (high / 2 - low / 2) / (range.Count() - 1);
  return {low - half, high + half};
}

/// The pixel edge before cell k of n over `length` pixels.
int Edge(int k, int n, int length) {
  // The product is taken in 64 bits, as k * length can exceed an int. Three cells over 10 pixels
  // have the edges 0, 3, 6 and 10: the widths differ by a pixel at most, and the last edge is the
  // full length.
  return static_cast<int>(static_cast<long long>(k) * length / n);
}

/// `text` as it fits in `width` pixels of the painter's font: whole when it fits, else cut
/// short with "…".
QString Fitted(const QPainter& painter, const QString& text, int width) {
  return QFontMetrics(painter.font()).elidedText(text, Qt::ElideRight, width);
}

// Draws text running upwards, centred on centreY, with its baseline at x. After the turn by -90°
// the text goes up from its origin, so the origin lies half the text's width below the centre.
void PaintRotated(QPainter& painter, int x, int centreY, const QString& text) {
  const QFontMetrics metrics(painter.font());
  painter.save();
  painter.translate(x, centreY + metrics.horizontalAdvance(text) / 2);
  painter.rotate(-90);
  painter.drawText(0, 0, text);
  painter.restore();
}

/// A swatch and its name on the next line of the legend.
void LegendLine(QPainter& painter, int x, int& y, QColor colour, const QString& name) {
  // Moves y down past the line it has drawn, so successive calls stack up, and leaves the pen
  // black for the texts that follow.
  const QFontMetrics metrics(painter.font());
  const int square = metrics.ascent();
  painter.fillRect(QRect(x, y, square, square), colour);
  painter.setPen(QColor(90, 90, 90));
  // A one-pixel outline covers one pixel more than the rectangle's width, so the rectangle is one
  // smaller to stay on the swatch.
  painter.drawRect(QRect(x, y, square - 1, square - 1));
  painter.setPen(Qt::black);
  painter.drawText(x + square + 8, y + metrics.ascent() - 1, name);
  y += metrics.height() + 6;
}

// Works down from `top` with y as the running position. Between the LegendLine calls, which take y
// as a line's top, the chaos part moves y itself and must leave it at a top again.
void PaintLegend(QPainter& painter, int x, int top, double lambdaTop) {
  const QFontMetrics metrics(painter.font());
  int y = top;
  const struct {
    TPlaneClass Type;
    const char* Name;
  } periodic[] = {{TPlaneClass::Period1, "period 1"},
                  {TPlaneClass::Period2, "period 2"},
                  {TPlaneClass::Period4, "period 4"},
                  {TPlaneClass::Period8, "period 8"},
                  {TPlaneClass::OtherPeriod, "other periods"}};
  for (const auto& entry : periodic)
    LegendLine(painter, x, y, PlaneClassColour(entry.Type), QString::fromLatin1(entry.Name));
  y += 4;
  // The two turning shades are shown on period 1's colour only, as an example for the other
  // periodic colours.
  const QColor example = PlaneClassColour(TPlaneClass::Period1);
  LegendLine(painter, x, y, example, QStringLiteral("swinging (period 1)"));
  LegendLine(painter, x, y, RotationShade(example, 1), QStringLiteral("turning forwards"));
  LegendLine(painter, x, y, RotationShade(example, -1), QStringLiteral("turning backwards"));
  y += 4;
  // Chaos: a bar of its shades from λ₁ = 0 to the plane's largest.
  painter.drawText(x, y + metrics.ascent(), QStringLiteral("chaos, by λ₁ (1/s)"));
  y += metrics.height() + 4;
  // With 160 columns, k runs from 0 to 159 and is divided by 159, so the first column shows λ₁ = 0
  // and the last one the top.
  const int barWidth = kLegendWidth - 40, barHeight = metrics.ascent();
  for (int k = 0; k < barWidth; ++k)
    painter.fillRect(QRect(x + k, y, 1, barHeight),
                     ChaosShade(lambdaTop * k / (barWidth - 1), lambdaTop));
  painter.setPen(QColor(90, 90, 90));
  painter.drawRect(QRect(x, y, barWidth - 1, barHeight - 1));
  painter.setPen(Qt::black);
  // From here y is the baseline of the two numbers under the bar, no longer a line's top; the
  // descent added below them turns it back.
  y += barHeight + metrics.ascent() + 2;
  painter.drawText(x, y, QStringLiteral("0"));
  const QString topText = QString::number(lambdaTop, 'g', 3);
  painter.drawText(x + barWidth - metrics.horizontalAdvance(topText), y, topText);
  y += metrics.descent() + 10;
  LegendLine(painter, x, y, PlaneClassColour(TPlaneClass::Undetermined),
             QStringLiteral("undetermined"));
  LegendLine(painter, x, y, PlaneClassColour(TPlaneClass::Faulted), QStringLiteral("faulted"));
  LegendLine(painter, x, y, PlaneClassColour(TPlaneClass::Missing), QStringLiteral("not run"));
}

}  // namespace

void PaintPlanePoints(QImage& image, const TPlaneResults& results) {
  const TCheckedPlane& plane = results.Plane();
  const int count = plane.Count(), count2 = plane.Count2();
  // An axis may be given from its larger value to its smaller one. The column is then mirrored, so
  // values still grow to the right.
  const bool acrossDown = plane.Across().To() < plane.Across().From();
  // Row 0 at the bottom, unless the second axis runs downwards.
  const bool upDown = plane.Range2().To() < plane.Range2().From();
  // Taken from the results present at this call, so the shades of chaos can shift between
  // paintings while points are still coming.
  const double lambdaTop = ChaosLambdaTop(results);
  for (std::size_t p = 0; p < results.Size(); ++p) {
    // Points are stored row by row along the first axis: p = j * count + i.
    const int i = static_cast<int>(p % static_cast<std::size_t>(count));
    const int j = static_cast<int>(p / static_cast<std::size_t>(count));
    const int column = acrossDown ? count - 1 - i : i;
    const int row = upDown ? j : count2 - 1 - j;
    const QRect cell(QPoint(Edge(column, count, image.width()), Edge(row, count2, image.height())),
                     QPoint(Edge(column + 1, count, image.width()) - 1,
                            Edge(row + 1, count2, image.height()) - 1));
    // With more points than pixels some cells have no width or height. At 4000 columns over 1000
    // pixels, columns 0 to 2 are empty and column 3 gets pixel 0, so the last of each group shows.
    if (cell.isEmpty()) continue;
    const QRgb colour = PlanePointColour(results.Point(p), lambdaTop).rgb();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      // Writing QRgb values straight into a line needs a 32-bit image; the callers here pass
      // Format_RGB32.
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      // QRect's right() is the last pixel inside, while std::fill stops before its end, hence the
      // + 1.
      std::fill(line + cell.left(), line + cell.right() + 1, colour);
    }
  }
}

// TPlaneView finds the point under the pointer with this same rectangle, so a change to these
// margins moves painting and hit testing together, as long as both pass the same size and font.
QRect PlaneFrame(QSize size, const QFont& font) {
  const QFontMetrics metrics(font);
  const int left = metrics.horizontalAdvance(QStringLiteral("0.00000")) + 3 * metrics.height();
  const int top = 2 * metrics.height() + 16;
  const int bottom = size.height() - 4 * metrics.height() - 30;
  const int right = size.width() - kLegendWidth - 30;
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void PaintPlane(QPainter& painter, QSize size, const TPlaneResults& results) {
  const TCheckedPlane& plane = results.Plane();
  const QFontMetrics metrics(painter.font());
  const QRect frame = PlaneFrame(size, painter.font());
  if (PaintsVectors(painter)) {
    // On a PDF page, one image pixel per point, stretched over the frame (which writes it
    // lossless): sharp at any size.
    QImage cells(plane.Count(), plane.Count2(), QImage::Format_RGB32);
    cells.fill(Qt::white);
    PaintPlanePoints(cells, results);
    painter.drawImage(QRectF(frame), cells);
  } else {
    // One image pixel per painter unit, drawn unscaled, so the cell edges are the ones that
    // TPlaneView::CellOf inverts.
    QImage cells(frame.width(), frame.height(), QImage::Format_RGB32);
    cells.fill(Qt::white);
    PaintPlanePoints(cells, results);
    painter.drawImage(frame.topLeft(), cells);
  }
  painter.setPen(QPen(Qt::black, 1));
  // Moves the outline one pixel out on each side, so it surrounds the cells instead of covering
  // their outer pixels.
  painter.drawRect(frame.adjusted(-1, -1, 0, 0));

  const auto [xLow, xHigh] = CellRange(plane.Across().Range());
  const auto [yLow, yHigh] = CellRange(plane.Range2());
  // right() and bottom() name the last pixels inside; one more gives the outer edges, where the
  // ends of CellRange belong.
  const TDiagramScale scale{
      frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1, xLow, xHigh, yLow, yHigh};
  // Asks for about one tick per two label widths, but for at least two in a narrow frame.
  const int across =
      std::max(2, frame.width() / (metrics.horizontalAdvance(QStringLiteral("0.0000")) * 2));
  DrawTicksAcross(painter, scale, across);
  DrawTicksUp(painter, scale, std::max(2, frame.height() / (metrics.height() * 3)));

  const int line = metrics.height();
  const int nameTop = frame.bottom() + line + 14;
  painter.drawText(QRect(frame.left(), nameTop, frame.width(), line), Qt::AlignCenter,
                   Label(plane.Settings().Across.Varied));
  PaintRotated(painter, 4 + metrics.ascent(), frame.center().y(), Label(plane.Settings().Varied2));
  QFont title = painter.font();
  // pixelSize() is -1 for a font set in points; the title then takes 15 pixels.
  title.setPixelSize(title.pixelSize() > 0 ? title.pixelSize() + 2 : 15);
  painter.save();
  painter.setFont(title);
  // Over the frame; in a narrow window over the whole width, cut short with "…" if it must be.
  const QString titleText = QStringLiteral("Periods and chaos of the driven, damped pendulum");
  QRect titleRect(frame.left(), 4, frame.width(), frame.top() - 8);
  if (QFontMetrics(title).horizontalAdvance(titleText) > titleRect.width())
    titleRect = QRect(4, 4, size.width() - 8, frame.top() - 8);
  painter.drawText(titleRect, Qt::AlignCenter, Fitted(painter, titleText, titleRect.width()));
  painter.restore();
  const QRect captionRect(8, nameTop + line + 10, size.width() - 16, line + 4);
  painter.drawText(
      captionRect, Qt::AlignCenter,
      Fitted(painter, QString::fromStdString(PlaneCaption(plane.Settings())), captionRect.width()));
  // The same top as PaintPlanePoints computes from these results, so the bar's shades match the
  // cells.
  PaintLegend(painter, frame.right() + 30, frame.top(), ChaosLambdaTop(results));
}

// Both functions hold `results` by reference and read it only when called. The first paints on a
// painter it is given, with the same hint and font as PlanePicture; the second returns the
// finished image.
TPictureDrawing PlaneDrawing(const TPlaneResults& results) {
  return {kPlanePictureSize,
          [&results](QPainter& painter, double) {
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(DiagramFont());
            PaintPlane(painter, kPlanePictureSize, results);
          },
          [&results] { return PlanePicture(results); }};
}

QImage PlanePicture(const TPlaneResults& results) {
  QImage image(kPlanePictureSize, QImage::Format_RGB32);
  // A new QImage has undefined pixels and PaintPlane fills only the cells, so the ground must be
  // laid first.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(DiagramFont());
  PaintPlane(painter, kPlanePictureSize, results);
  return image;
}

}  // namespace swaylab
