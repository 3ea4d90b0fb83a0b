#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <random>
#include <string>

#include "platform/canvas/ImageCanvas.h"
#include "platform/canvas/PictureFile.h"
#include "platform/canvas/RecordedPicture.h"
#include "plot/Axes.h"
#include "plot/CanvasRecording.h"
#include "plot/PlotFrame.h"
#include "plot/SectionPoints.h"
#include "plot/TeeCanvas.h"

namespace swaylab {
namespace {

/// A run's picture drawn into an image and recorded at once: its ground, `points` section
/// points (many on the same pixels) and, with `axes`, the axes and their labels.
struct TRecordedRun {
  QImage Image{kPlotPictureWidth, kPlotPictureHeight, QImage::Format_RGB32};
  TCanvasRecording Strokes;

  explicit TRecordedRun(int points, bool axes = true,
                        std::size_t mostFills = TCanvasRecording::kMostFills)
      : Strokes(kPlotPictureWidth, kPlotPictureHeight, mostFills) {
    TImageCanvas image(Image);
    TTeeCanvas canvas(image, Strokes);
    PaintPlotGround(canvas, Rect(0, 0, kPlotPictureWidth, kPlotPictureHeight));
    if (axes) DrawAxes(canvas, 1.0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(300, 360), y(100, 140), far(-5'000'000, 5'000'000);
    for (int k = 0; k < points; ++k) {
      canvas.SetBrushColor(clBlack);
      // Every hundredth point lies far outside the picture, as a runaway run's do.
      if (k % 100 == 0)
        PlotPoint(canvas, far(random), far(random), 1);
      else
        PlotPoint(canvas, x(random), y(random), k % 3);
    }
    if (axes) DrawAxes(canvas, 1.0);
  }
};

QImage Painted(const TPictureDrawing& drawing, int scale) {
  QImage image(drawing.Size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawing.Paint(painter, scale);
  painter.end();
  image.setDevicePixelRatio(1);
  return image;
}

QImage Enlarged(const QImage& image, int scale) {
  return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

/// The strokes drawn again through a painter give the image's pixels: at one device pixel per
/// pixel exactly, texts too; at three, every pixel as a 3 x 3 block (a picture without texts,
/// whose face changes with the scale). A run's repeated points are kept once.
TEST(RecordedPicture, DrawsTheRunsPixelsAgainAtAnyScale) {
  const TRecordedRun run(200'000);
  const TPictureDrawing drawing = RecordedDrawing(run.Image, run.Strokes);
  EXPECT_LE(run.Strokes.FillCount(), 3u * 61 * 41 + 4000);  // sizes x pixels, + outside misses
  EXPECT_EQ(Painted(drawing, 1), run.Image);
  const TRecordedRun plain(20'000, false);
  EXPECT_EQ(Painted(RecordedDrawing(plain.Image, plain.Strokes), 3), Enlarged(plain.Image, 3));
}

/// Past its room the recording lets go of its strokes and the drawing falls back on the image.
TEST(RecordedPicture, PastItsRoomTheImageStandsIn) {
  const TRecordedRun run(2'000, false, 100);
  EXPECT_FALSE(run.Strokes.Complete());
  EXPECT_EQ(run.Strokes.FillCount(), 0u);
  EXPECT_EQ(Painted(RecordedDrawing(run.Image, run.Strokes), 2), Enlarged(run.Image, 2));
}

/// A drawing of fills on whole pixels: what the PDF's page must show pixel for pixel.
TPictureDrawing Squares() {
  return {QSize(400, 300), [](QPainter& painter, double) {
            painter.fillRect(QRect(0, 0, 400, 300), QColor(128, 0, 0));
            painter.fillRect(QRect(40, 20, 320, 260), Qt::yellow);
            for (int k = 0; k < 40; ++k)
              painter.fillRect(QRect(50 + 7 * k, 30 + 6 * k, 3, 3), Qt::black);
          }};
}

/// A PNG at scale K has K times the pixels and says 96 x K dots per inch; a PDF is one page of
/// the picture's size at 96 pixels to the inch, bears the records' date (the tests' fixed
/// SOURCE_DATE_EPOCH, 2026-06-18) and so the same bytes each time, and shows the picture's
/// pixels when rendered at 96 dots per inch.
TEST(PictureFile, PngAtAnyScaleAndPdfOfThePicturesSize) {
  const TPictureDrawing drawing = Squares();
  const std::string png = PictureBytes(drawing, {TPictureFormat::Png, 3, true}, "Squares");
  const QImage three = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                        static_cast<int>(png.size()), "PNG");
  const QImage one = Painted(drawing, 1);
  EXPECT_EQ(three.convertToFormat(QImage::Format_RGB32), Enlarged(one, 3));
  EXPECT_EQ(three.dotsPerMeterX(), 11339);  // 288 dots per inch

  const TPictureKind pdfKind{TPictureFormat::Pdf, 1, true};
  const std::string pdf = PictureBytes(drawing, pdfKind, "Squares");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [0 0 300.000000 225.000000]"), std::string::npos);
  EXPECT_NE(pdf.find("/CreationDate (D:20260618"), std::string::npos);
  EXPECT_EQ(PictureBytes(drawing, pdfKind, "Squares"), pdf);

  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("squares.pdf")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(pdf.data(), static_cast<qint64>(pdf.size()));
  file.close();
  ASSERT_EQ(QProcess::execute(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         file.fileName(), folder.filePath(QStringLiteral("page"))}),
            0);
  const QImage page(folder.filePath(QStringLiteral("page.png")));
  EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32), one);
}

}  // namespace
}  // namespace swaylab
