/*
 * Paints a bifurcation diagram, with or without the strip of Lambda1 under it, onto a painter.
 * PaintDiagram is the centre: DiagramPicture and the drawing made by DiagramDrawing set the font,
 * compute the layout and call it, and it derives the scales, draws the points, and then the
 * frames, ticks and texts. The points come from a ready image, as rectangles for a vector painter,
 * or through PaintColumns into a temporary image. Column k of the points and summary k of the
 * results must describe the same value, as the painting code joins them by index.
 */
#include "DiagramPicture.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/canvas/PictureFile.h"
#include "runtime/NumberText.h"
#include "sweep/SweepRecord.h"

namespace swaylab {
namespace {

const QColor kPointColor(20, 20, 40);

// Moves the origin to x and half the text's width below centreY, then turns it a quarter
// counter-clockwise, so the text reads upwards with its baseline at x. A text 60 wide at centreY
// 200 runs from 230 up to 170.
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

// Draws the whole curve first and the dots in a second pass, so that no line crosses a dot. The
// saved state keeps the clip, the antialiasing and the pens from reaching what is painted later.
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
      // A column without a finite Lambda1 or value breaks the curve, and the next usable one
      // starts a new piece, so no line bridges the gap. A usable column between two gaps shows
      // only its dot.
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
  // Without this the dots would get an outline in the curve's grey.
  painter.setPen(Qt::NoPen);
  for (const TValueSummary& summary : summaries) {
    if (!summary.Measures || !std::isfinite(summary.Measures->Lambda1) ||
        !std::isfinite(summary.Value))
      continue;
    painter.setBrush(VerdictColour(summary.Measures->Verdict));
    painter.drawEllipse(QPointF(scale.ToX(summary.Value), scale.ToY(summary.Measures->Lambda1)),
                        radius, radius);
  }
  painter.restore();
}

/// The verdicts' colours in a row ending at `right`, on the baseline of the parameter's name.
void PaintLegend(QPainter& painter, int right, int baseline) {
  const QFontMetrics metrics(painter.font());
  int x = right;
  // The row is laid out from right to left, so the list is reversed: the picture reads Periodic,
  // Chaotic, Undetermined.
  for (const TVerdict verdict : {TVerdict::Undetermined, TVerdict::Chaotic, TVerdict::Periodic}) {
    const std::string_view name = VerdictName(verdict);
    const QString text = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    x -= metrics.horizontalAdvance(text);
    painter.drawText(x, baseline, text);
    const int square = metrics.ascent() * 3 / 4;
    // The square ends 6 pixels before its name; the 18 pixels taken off below separate it from the
    // next entry to the left.
    x -= square + 6;
    painter.fillRect(QRect(x, baseline - square, square, square), VerdictColour(verdict));
    x -= 18;
  }
}

/// The points as shapes, for a PDF page: each column's runs of consecutive levels as one
/// rectangle of the column's width, at least a pixel high, so that they stay sharp at any size.
void PaintColumnShapes(QPainter& painter, const TDiagramScale& scale,
                       const TDiagramResults& results) {
  const TDiagramPoints& points = results.Points();
  const double width = ColumnWidth(scale, results.Values().Count(), 1);
  painter.save();
  painter.setClipRect(
      QRectF(scale.Left, scale.Top, scale.Right - scale.Left, scale.Bottom - scale.Top));
  // Covers the levels first to last, both included. Heights grow upwards but y grows downwards, so
  // the start of level last + 1 is the top edge. A run 0.2 pixels high is drawn 1 high around the
  // same middle.
  const auto fill = [&](double x, int first, int last) {
    const double top = scale.ToY(points.LevelLow(last + 1));
    const double bottom = scale.ToY(points.LevelLow(first));
    const double middle = (top + bottom) / 2, half = std::max(bottom - top, 1.0) / 2;
    painter.fillRect(QRectF(x - width / 2, middle - half, width, 2 * half), kPointColor);
  };
  const auto& columns = points.Columns();
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const double value = results.Summaries()[k].Value;
    const auto& levels = columns[k].Levels;
    if (!std::isfinite(value) || levels.empty()) continue;
    const double x = scale.ToX(value);
    // The levels are ascending, so one pass finds the runs: 3, 4, 5, 9 gives a rectangle for 3 to
    // 5 at the gap and one for 9 after the loop. The check for an empty column above is what makes
    // front() valid here.
    int first = levels.front(), last = first;
    for (std::size_t i = 1; i < levels.size(); ++i) {
      if (levels[i] == last + 1) {
        last = levels[i];
        continue;
      }
      fill(x, first, last);
      first = last = levels[i];
    }
    fill(x, first, last);
  }
  painter.restore();
}

}  // namespace

QColor VerdictColour(TVerdict verdict) {
  switch (verdict) {
    case TVerdict::Periodic:
      return {30, 90, 200};
    case TVerdict::Chaotic:
      return {205, 40, 40};
    case TVerdict::Undetermined:
      break;
  }
  return {130, 130, 130};
}

QFont DiagramFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels, not points, keeps the text's size independent of the device's resolution.
  font.setPixelSize(13);
  return font;
}

// Adds to what the image already holds and erases nothing, so new columns can be painted onto
// earlier ones by passing the first new index. That works only while the scale and the points'
// Widenings() stay the same; after a change the image must be cleared and painted from column 0.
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
    // Centres the column on its value: at device x 100.4 a width of 3 fills pixels 99 to 101, and
    // a width of 2, which has no middle pixel, fills 100 and 101.
    const int x0 = static_cast<int>(std::floor(deviceX(scale.ToX(value)))) - (width - 1) / 2;
    // Cuts the column to the image's sides; one that lies wholly outside leaves xFirst above xLast
    // and is skipped.
    const int xFirst = std::max(x0, 0), xLast = std::min(x0 + width - 1, image.width() - 1);
    if (xFirst > xLast) continue;
    for (const std::uint16_t level : points.Columns()[static_cast<std::size_t>(k)].Levels) {
      const double top = deviceY(scale.ToY(points.LevelLow(level + 1)));
      const double bottom = deviceY(scale.ToY(points.LevelLow(level)));
      // The negated test also skips a coordinate that is NaN, which must not reach the casts to
      // int below.
      if (!(bottom >= 0 && top < image.height())) continue;
      const int yFirst = std::max(static_cast<int>(std::floor(top)), 0);
      // The bottom edge is exclusive: 10.2 to 12.0 fills rows 10 and 11. The inner max keeps at
      // least one row for a level whose edges meet on a whole number, as 10.0 to 10.0 would
      // otherwise end at row 9.
      const int yLast =
          std::min(std::max(yFirst, static_cast<int>(std::ceil(bottom)) - 1), image.height() - 1);
      for (int y = yFirst; y <= yLast; ++y) {
        // The cast relies on an image of 32-bit pixels, such as the Format_RGB32 images made
        // below.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = xFirst; x <= xLast; ++x) line[x] = colour;
      }
    }
  }
}

TDiagramTexts DiagramTexts(const TDiagramSettings& settings) {
  TDiagramTexts texts;
  const std::string_view label = FieldInfo(settings.Varied).Label;
  // The label is a string_view, which need not end in a null character, so its size is passed
  // along. A field that may not vary leaves the text empty.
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
    if (layout.HasStrip()) painter.drawRect(layout.Strip);
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(frame, Qt::AlignCenter | Qt::TextWordWrap, hint);
    return;
  }
  const TDiagramScale scale = DiagramScale(layout, *results);
  // The whole image is mapped onto the frame's logical rectangle, so it may hold more device
  // pixels than the frame has logical ones.
  if (points != nullptr) {
    painter.drawImage(QRectF(frame.left(), frame.top(), frame.width(), frame.height()), *points);
  } else if (PaintsVectors(painter)) {
    painter.fillRect(frame, Qt::white);
    PaintColumnShapes(painter, scale, *results);
  } else {
    const double ratio = painter.device()->devicePixelRatioF();
    // Rounded up so that a fractional ratio does not cut the last pixels: a frame 1001 wide at
    // 1.25 needs 1251.25, so the image gets 1252.
    QImage image(static_cast<int>(std::ceil(frame.width() * ratio)),
                 static_cast<int>(std::ceil(frame.height() * ratio)), QImage::Format_RGB32);
    image.fill(Qt::white);
    PaintColumns(image, scale, ratio, *results, 0);
    painter.drawImage(QRectF(frame.left(), frame.top(), frame.width(), frame.height()), image);
  }
  // The outline follows the points because their white ground would cover its left and top edges.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(frame);
  // Leaves about two label widths for each tick: a frame 1000 wide with labels 50 wide asks for
  // 10. A narrow frame still asks for 2.
  const int across =
      std::max(2, frame.width() / (metrics.horizontalAdvance(QStringLiteral("0.0000")) * 2));
  if (layout.HasStrip()) {
    // The parameter's labels go under the strip, the diagram's marks above it.
    const TDiagramScale strip = StripScale(layout, *results);
    painter.drawRect(layout.Strip);
    PaintMarksAcross(painter, scale, across);
    DrawTicksUp(painter, scale, std::max(2, frame.height() / (metrics.height() * 3)));
    DrawTicksAcross(painter, strip, across);
    DrawTicksUp(painter, strip, std::max(2, layout.Strip.height() / (metrics.height() * 2)));
    // The zero line of the strip, then its curve.
    const int zero = static_cast<int>(std::lround(strip.ToY(0)));
    // The zero line is drawn before the curve, so that the curve and its dots lie over it.
    painter.setPen(QPen(QColor(90, 90, 90), 1, Qt::DashLine));
    painter.drawLine(strip.Left + 1, zero, strip.Right - 1, zero);
    PaintStripCurve(painter, strip, *results);
  } else {
    DrawTicksAcross(painter, scale, across);
    DrawTicksUp(painter, scale, std::max(2, frame.height() / (metrics.height() * 3)));
  }

  const TDiagramTexts texts = DiagramTexts(results->Settings());
  // With a strip, the dashed grey pen of the zero line is still set here, since PaintStripCurve
  // restores it on return.
  painter.setPen(Qt::black);
  const int line = metrics.height();
  const int nameTop = layout.Foot() + line + 12;  // the parameter's name, under the ticks
  painter.drawText(QRect(frame.left(), nameTop, frame.width(), line), Qt::AlignCenter,
                   texts.Across);
  // The baseline lies one ascent in from the left, so the tops of the turned letters stay about 4
  // pixels from the picture's edge.
  PaintRotated(painter, 4 + metrics.ascent(), frame.center().y(), texts.Up);
  if (layout.HasStrip())
    PaintRotated(painter, 4 + metrics.ascent(), layout.Strip.center().y(),
                 QStringLiteral("λ₁ (1/s)"));
  if (layout.Titled) {
    QFont title = painter.font();
    // pixelSize() is -1 for a font whose size was set in points; the title then takes 15 pixels,
    // the same as DiagramFont()'s 13 + 2.
    title.setPixelSize(title.pixelSize() > 0 ? title.pixelSize() + 2 : 15);
    painter.save();
    painter.setFont(title);
    painter.drawText(QRect(frame.left(), 4, frame.width(), frame.top() - 8), Qt::AlignCenter,
                     texts.Title);
    painter.restore();
    // For an image the device's width counts device pixels, while the painter works in logical
    // ones: 2400 at ratio 2 is 1200, less 8 on each side leaves 1184 for the caption.
    painter.drawText(
        QRect(8, layout.Foot() + 2 * line + 20,
              painter.device()->width() / painter.device()->devicePixelRatioF() - 16, line + 4),
        Qt::AlignCenter, texts.Caption);
    // Only the strip's dots use the verdicts' colours, so without a strip there is nothing to
    // explain. The legend shares the line of the parameter's name, at the right end.
    if (layout.HasStrip()) PaintLegend(painter, frame.right(), nameTop + metrics.ascent());
  }
}

QImage DiagramPicture(QSize size, double pixelRatio, const QFont& font,
                      const TDiagramResults* results, TDiagramParts parts) {
  QImage image(size * pixelRatio, QImage::Format_RGB32);
  // The ratio is set before the painter is created, so that painting happens in logical pixels: a
  // size of 1200 by 800 at ratio 2 has 2400 by 1600 pixels, yet the layout still works with 1200
  // by 800.
  image.setDevicePixelRatio(pixelRatio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  PaintDiagram(painter, DiagramLayout(size, font, parts), results, nullptr);
  return image;
}

QImage DesignPicture(const TDiagramResults* results, bool strip) {
  return DiagramPicture(kDesignSize, 1, DiagramFont(), results, {.Titled = true, .Strip = strip});
}

TPictureDrawing DiagramDrawing(QSize size, const QFont& font, const TDiagramResults* results,
                               TDiagramParts parts) {
  // Both functions keep copies of the size, font and parts, but of `results` only the pointer, so
  // each call paints what the results hold at that moment. The first paints on a painter it is
  // given; the second makes the image at ratio 1.
  return {size,
          [=](QPainter& painter, double) {
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setFont(font);
            PaintDiagram(painter, DiagramLayout(size, font, parts), results, nullptr);
          },
          [=] { return DiagramPicture(size, 1, font, results, parts); }};
}

TPictureDrawing DesignDrawing(const TDiagramResults* results, bool strip) {
  return DiagramDrawing(kDesignSize, DiagramFont(), results, {.Titled = true, .Strip = strip});
}

}  // namespace swaylab
