/// \brief A canvas that draws everything into two canvases at once.
#pragma once

#include "plot/Canvas.h"

namespace swaylab {

/// The main window draws its runs into its client area's image and, the same strokes, into the
/// picture that it saves; a picture drawn pixel by pixel is also recorded, to be drawn again as
/// a PDF or a larger PNG.
class TTeeCanvas final : public TCanvas {
 public:
  TTeeCanvas(TCanvas& first, TCanvas& second) : first_(first), second_(second) {}

  void SetPenColor(TColor color) override {
    first_.SetPenColor(color);
    second_.SetPenColor(color);
  }
  void SetBrushColor(TColor color) override {
    first_.SetBrushColor(color);
    second_.SetBrushColor(color);
  }
  void SetFont(const TFont& font) override {
    first_.SetFont(font);
    second_.SetFont(font);
  }
  void MoveTo(std::int32_t x, std::int32_t y) override {
    first_.MoveTo(x, y);
    second_.MoveTo(x, y);
  }
  void LineTo(std::int32_t x, std::int32_t y) override {
    first_.LineTo(x, y);
    second_.LineTo(x, y);
  }
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
    first_.TextOut(x, y, text);
    second_.TextOut(x, y, text);
  }
  void FillRect(const TRect& rect) override {
    first_.FillRect(rect);
    second_.FillRect(rect);
  }

 private:
  TCanvas& first_;
  TCanvas& second_;
};

}  // namespace swaylab
