/// \brief A canvas that draws into a QImage, pixel for pixel, without antialiasing.
#pragma once

#include <QFont>
#include <QImage>
#include <string>

#include "Canvas.h"

namespace swaylab {

/// Loads the program's fonts ("MS Sans Serif", "Tahoma") from Debian's fonts-wine where they
/// are installed; without them the fonts fall back to a plain sans-serif face. Needs a
/// QGuiApplication.
void LoadProgramFonts();

/// Makes sure a QGuiApplication exists, for programs without a window: without a display it
/// renders offscreen. Loads the program's fonts. The numeric locale stays "C".
void EnsureGuiApplication();

/// The image encoded as a PNG file's bytes.
std::string PngBytes(const QImage& image);

/// The Qt font for a TFont: a bitmap-like face without antialiasing, sized by its cell.
/// For a screen whose device pixels are not logical pixels, "MS Sans Serif" keeps its bitmap
/// strikes only where one of them (13, 16 or 20 pixels) fits the device's size exactly; a
/// bitmap glyph is never stretched, so elsewhere the font becomes the outline face "Tahoma"
/// of the same character height, which scales with the window.
QFont ToQFont(const TFont& font, double devicePixelRatio = 1.0);

class TImageCanvas final : public TCanvas {
 public:
  /// Draws into `image` (which must outlive the canvas), in the window's font.
  explicit TImageCanvas(QImage& image);

  void SetPenColor(TColor color) override { penColor_ = color; }
  void SetBrushColor(TColor color) override { brushColor_ = color; }
  void SetFont(const TFont& font) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
  void FillRect(const TRect& rect) override;

  std::int32_t PenX() const { return penX_; }
  std::int32_t PenY() const { return penY_; }
  /// The size of a text's cell in the current font.
  QSize TextCellSize(std::string_view text) const;

 private:
  void SetPixel(std::int64_t x, std::int64_t y, QRgb color);

  QImage& image_;
  TColor penColor_ = clBlack;
  TColor brushColor_ = {255, 255, 255};
  TFont font_;
  QFont qfont_;
  std::int32_t penX_ = 0, penY_ = 0;
};

}  // namespace swaylab
