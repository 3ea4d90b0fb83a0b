/// \brief A canvas that draws through a QPainter: the run's picture on a PDF page or on a PNG of
/// more device pixels than logical ones, stroke for stroke as the image canvas draws it.
#pragma once

#include <QFont>
#include <QRect>

#include "plot/Canvas.h"

class QPainter;

namespace swaylab {

class TPainterCanvas final : public TCanvas {
 public:
  /// Draws on `painter` within `area` (logical pixels); texts take the outline face that stands
  /// in for the window's bitmap face at `devicePixelRatio` (see ToQFont; 0 for a PDF page), in
  /// the bitmap face's cells.
  TPainterCanvas(QPainter& painter, const QRect& area, double devicePixelRatio);

  void SetPenColor(TColor color) override { penColor_ = color; }
  void SetBrushColor(TColor color) override { brushColor_ = color; }
  void SetFont(const TFont& font) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
  void FillRect(const TRect& rect) override;

 private:
  /// Fills the pixels from (left, top) to (right, bottom), exclusive, clipped to the area first
  /// (their edges may lie anywhere in the 32-bit plane).
  void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
            TColor color);

  QPainter& painter_;
  QRect area_;
  double ratio_;
  TColor penColor_ = clBlack;
  TColor brushColor_ = {255, 255, 255};
  TFont font_;
  QFont cellFont_;  // the image canvas's face, which sizes the text's cell
  QFont qfont_;     // the face drawn
  std::int32_t penX_ = 0, penY_ = 0;
};

}  // namespace swaylab
