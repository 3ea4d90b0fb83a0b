#include "ImageCanvas.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace swaylab {
namespace {

QRgb ToRgb(TColor color) { return qRgb(color.R, color.G, color.B); }

/// Cell height of the bitmap strikes of "MS Sans Serif" for a character height.
int CellHeight(int characterHeight) { return characterHeight + (characterHeight + 4) / 7; }

}  // namespace

std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void LoadProgramFonts() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  for (const char* file : {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"}) {
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + QString::fromLatin1(file);
    if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

void EnsureGuiApplication() {
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "swaylab";
    static char* argv[] = {name, nullptr};
    // A program without a window has no use for Qt's notes about its runtime environment.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    // Lives until the process ends: destroying it among the static objects would outlive the
    // font database it needs.
    new QGuiApplication(argc, argv);
    // Qt takes the user's locale for everything; numbers written by C functions keep their ".".
    std::setlocale(LC_NUMERIC, "C");
  }
  LoadProgramFonts();
}

namespace {

/// The pixel heights of the bitmap strikes of "MS Sans Serif".
constexpr int kBitmapStrikes[] = {13, 16, 20};

/// The strike a cell height gets: the nearest one.
int NearestStrike(int cell) {
  int best = kBitmapStrikes[0];
  for (const int strike : kBitmapStrikes)
    if (std::abs(strike - cell) < std::abs(best - cell)) best = strike;
  return best;
}

/// The character height whose cell is the strike.
int CharacterHeightOfStrike(int strike) {
  int height = strike;
  while (height > 1 && CellHeight(height) > strike) --height;
  return height;
}

bool IsStrike(double pixels) {
  for (const int strike : kBitmapStrikes)
    if (std::abs(pixels - strike) < 1e-6) return true;
  return false;
}

}  // namespace

QFont ToQFont(const TFont& font, double devicePixelRatio) {
  // "MS Sans Serif" has bitmap strikes only, which Qt does not embolden: its bold texts take
  // the bold face of "Tahoma", its sibling on the same desktops.
  const bool bitmapFace = font.Family == "MS Sans Serif";
  const bool boldBitmapFace = font.Bold && bitmapFace;
  const int strike = NearestStrike(CellHeight(font.CharacterHeight));
  const bool scaledBitmapFace = bitmapFace && !font.Bold && !IsStrike(strike * devicePixelRatio);
  const bool tahoma = boldBitmapFace || scaledBitmapFace;
  QFont qfont(tahoma ? QStringLiteral("Tahoma") : QString::fromStdString(font.Family));
  qfont.setStyleHint(QFont::SansSerif);
  // Windows sizes a font by its character height, as Qt does a scalable face; the bitmap
  // strikes of "MS Sans Serif" are chosen by their cell, which adds the internal leading.
  // A stand-in for a strike takes that strike's character height, so that the text keeps the
  // size it has where the strike is shown.
  int pixelSize = font.CharacterHeight;
  if (bitmapFace && !tahoma) pixelSize = CellHeight(font.CharacterHeight);
  if (scaledBitmapFace) pixelSize = CharacterHeightOfStrike(strike);
  qfont.setPixelSize(pixelSize);
  qfont.setBold(font.Bold);
  // An outline face standing in on a scaled screen is smoothed like the rest of the desktop.
  qfont.setStyleStrategy(scaledBitmapFace ? QFont::PreferDefault : QFont::NoAntialias);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

TImageCanvas::TImageCanvas(QImage& image) : image_(image) { SetFont(WindowFont()); }

void TImageCanvas::SetFont(const TFont& font) {
  font_ = font;
  qfont_ = ToQFont(font);
}

void TImageCanvas::MoveTo(std::int32_t x, std::int32_t y) {
  penX_ = x;
  penY_ = y;
}

void TImageCanvas::SetPixel(std::int64_t x, std::int64_t y, QRgb color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)))[x] = color;
}

void TImageCanvas::LineTo(std::int32_t x, std::int32_t y) {
  const QRgb color = ToRgb(penColor_);
  const std::int64_t x0 = penX_, y0 = penY_, x1 = x, y1 = y;
  if (y0 == y1 || x0 == x1) {
    // Straight lines, clipped to the image first (their ends may lie far outside it).
    const bool horizontal = y0 == y1;
    const std::int64_t from = horizontal ? x0 : y0, to = horizontal ? x1 : y1;
    const std::int64_t step = to > from ? 1 : -1;
    const std::int64_t limit = horizontal ? image_.width() : image_.height();
    std::int64_t first = from, last = to - step;  // the end point is not painted
    if (step < 0) std::swap(first, last);
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, limit - 1);
    for (std::int64_t i = first; i <= last; ++i)
      horizontal ? SetPixel(i, y0, color) : SetPixel(x0, i, color);
  } else {
    // Bresenham, every pixel from the start up to but not including the end.
    const std::int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const std::int64_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    std::int64_t error = dx + dy, px = x0, py = y0;
    while (px != x1 || py != y1) {
      SetPixel(px, py, color);
      const std::int64_t twice = 2 * error;
      if (twice >= dy) error += dy, px += sx;
      if (twice <= dx) error += dx, py += sy;
    }
  }
  MoveTo(x, y);
}

QSize TImageCanvas::TextCellSize(std::string_view text) const {
  const QFontMetrics metrics(qfont_);
  return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size()))),
          metrics.height()};
}

void TImageCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  const QString qtext = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  const QFontMetrics metrics(qfont_);
  const int width = metrics.horizontalAdvance(qtext);
  const int height = metrics.height();
  // The cell may lie anywhere in the 32-bit plane (a large scale puts labels far away): its
  // edges are worked out in 64 bits and only a cell that meets the image is painted.
  const std::int64_t left = x, top = y, right = left + width, bottom = top + height;
  if (right > 0 && bottom > 0 && left < image_.width() && top < image_.height()) {
    const TRect cell =
        Rect(x, y, static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
    FillRect(cell);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qfont_);
    painter.setPen(QColor(ToRgb(font_.Color)));
    // Keep the text inside its cell, as the opaque box promises.
    painter.setClipRect(QRect(x, y, width, height));
    painter.drawText(x, y + metrics.ascent(), qtext);
  }
  // The pen's x is a 32-bit coordinate: past the edge of the plane it wraps around.
  MoveTo(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(width)),
      y);
}

void TImageCanvas::FillRect(const TRect& rect) {
  const std::int64_t left = std::max<std::int64_t>(rect.Left, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.Top, 0);
  const std::int64_t right = std::min<std::int64_t>(rect.Right, image_.width());
  const std::int64_t bottom = std::min<std::int64_t>(rect.Bottom, image_.height());
  const QRgb color = ToRgb(brushColor_);
  for (std::int64_t y = top; y < bottom; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
    std::fill(line + left, line + std::max(left, right), color);
  }
}

}  // namespace swaylab
