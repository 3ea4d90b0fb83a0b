#include "PictureFile.h"

#include <QBuffer>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>

#include "PngEncoding.h"
#include "runtime/Provenance.h"

namespace swaylab {
namespace {

constexpr int kLogicalDotsPerInch = 96;

std::string PngPicture(const TPictureDrawing& drawing, int scale) {
  if (scale == 1 && drawing.Image) return PngBytes(drawing.Image());
  QImage image(drawing.Size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  if (scale != 1) {
    const int dotsPerMetre = static_cast<int>(std::lround(kLogicalDotsPerInch * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
  }
  {
    QPainter painter(&image);
    drawing.Paint(painter, scale);
  }
  return PngBytes(image);
}

/// Qt dates a PDF by the clock, in local time: the date becomes the records' (SOURCE_DATE_EPOCH's
/// when set), in UTC, written in as many bytes as Qt's so that the file's offsets stay right.
void DateAsRecords(std::string& pdf) {
  static constexpr std::string_view kKey = "/CreationDate (D:";
  const std::size_t start = pdf.find(kKey);
  if (start == std::string::npos) return;
  const std::size_t first = start + kKey.size();
  const std::size_t end = pdf.find(')', first);
  if (end == std::string::npos) return;
  std::string digits;
  for (const char c : RecordDate(std::getenv("SOURCE_DATE_EPOCH"), std::time(nullptr)).Text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() != 14) return;
  const std::size_t length = end - first;
  if (length == 15)
    pdf.replace(first, length, digits + "Z");
  else if (length == 21)
    pdf.replace(first, length, digits + "+00'00'");
}

std::string PdfPicture(const TPictureDrawing& drawing, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Swaylab"));
    writer.setTitle(title);
    writer.setResolution(kLogicalDotsPerInch);
    // Qt sizes a page in whole points (1/72 inch), a logical pixel being 1/96 inch: the picture
    // is stretched by less than a point to fill the page, so that no strip of it stays blank.
    const QSize points(std::max(1, static_cast<int>(std::lround(drawing.Size.width() * 0.75))),
                       std::max(1, static_cast<int>(std::lround(drawing.Size.height() * 0.75))));
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.scale(points.width() / 0.75 / drawing.Size.width(),
                  points.height() / 0.75 / drawing.Size.height());
    painter.fillRect(QRect(QPoint(0, 0), drawing.Size), Qt::white);
    // Images keep their pixels (Qt would write them as JPEG, blurring cells and lines).
    painter.setRenderHint(QPainter::LosslessImageRendering);
    drawing.Paint(painter, 0);
  }
  std::string pdf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  DateAsRecords(pdf);
  return pdf;
}

}  // namespace

TPictureDrawing Snapshot(const TPictureDrawing& drawing) {
  auto strokes = std::make_shared<QPicture>();
  {
    QPainter painter(strokes.get());
    drawing.Paint(painter, 0);
  }
  TPictureDrawing snapshot = {
      drawing.Size, [strokes](QPainter& painter, double) { painter.drawPicture(0, 0, *strokes); }};
  if (drawing.Image) snapshot.Image = [image = drawing.Image()] { return image; };
  return snapshot;
}

std::string PictureBytes(const TPictureDrawing& drawing, const TPictureKind& kind,
                         const QString& title) {
  if (kind.Format == TPictureFormat::Pdf) return PdfPicture(drawing, title);
  return PngPicture(drawing, kind.PngScale);
}

bool PaintsVectors(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine != nullptr &&
         (engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Picture);
}

}  // namespace swaylab
