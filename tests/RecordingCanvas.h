/// \brief A canvas for tests that logs every operation as a line of text.
#pragma once

#include <string>
#include <vector>

#include "plot/Canvas.h"

namespace swaylab::test {

// Turns a call into one line, a keyword followed by its arguments, and appends it to Operations,
// so a test can compare a drawing and its order as plain text. Nothing is drawn, and no pen or
// position is remembered.
class TRecordingCanvas : public TCanvas {
 public:
  void SetPenColor(TColor c) override { Log("pen " + Color(c)); }
  void SetBrushColor(TColor c) override { Log("brush " + Color(c)); }
  // Two fonts of the same family give the same line, whatever else differs.
  void SetFont(const TFont& font) override { Log("font " + font.Family); }
  void MoveTo(std::int32_t x, std::int32_t y) override { Log("move " + Point(x, y)); }
  void LineTo(std::int32_t x, std::int32_t y) override { Log("line " + Point(x, y)); }
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override {
    Log("text " + Point(x, y) + " " + std::string(text));
  }
  void FillRect(const TRect& r) override {
    // Left,top comes before right,bottom, as in "fill 0,0 10,5".
    Log("fill " + Point(r.Left, r.Top) + " " + Point(r.Right, r.Bottom));
  }

  std::vector<std::string> Operations;

 private:
  static std::string Point(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + "," + std::to_string(y);
  }
  static std::string Color(TColor c) {
    return std::to_string(c.R) + "," + std::to_string(c.G) + "," + std::to_string(c.B);
  }
  void Log(std::string operation) { Operations.push_back(std::move(operation)); }
};

}  // namespace swaylab::test
