/// \brief A canvas that draws into a QImage, pixel for pixel, without antialiasing.
#pragma once

#include <QFont>
#include <QImage>
#include <string>

#include "GuiApplication.h"
#include "PngEncoding.h"
#include "ProgramFonts.h"
#include "plot/Canvas.h"

namespace swaylab {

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
