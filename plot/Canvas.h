/// \brief The drawing surface of the program: colours, rectangles, fonts and the canvas
/// operations that the run's drawing uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace swaylab {

struct TColor {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clMaroon{128, 0, 0};
inline constexpr TColor clYellow{255, 255, 0};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clSilver{192, 192, 192};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clMoneyGreen{192, 220, 192};
/// The system colours of those names, as a current desktop shows them.
inline constexpr TColor clWindowText{0, 0, 0};
inline constexpr TColor clBtnFace{240, 240, 240};
inline constexpr TColor cl3DLight{227, 227, 227};

/// Left, top, right, bottom; filling covers left to right - 1 and top to bottom - 1.
struct TRect {
  std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right,
                            std::int32_t bottom) {
  return {left, top, right, bottom};
}

/// A font by family, character height in pixels (without internal leading), weight and colour.
struct TFont {
  std::string Family;
  int CharacterHeight = 11;
  bool Bold = false;
  TColor Color = clWindowText;
};

/// The window's font: "MS Sans Serif", 8 points at 96 pixels per inch.
TFont WindowFont();

class TCanvas {
 public:
  virtual ~TCanvas() = default;
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetFont(const TFont& font) = 0;
  /// Solid lines one pixel wide in copy mode; the end point is not painted.
  virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
  virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
  /// The text cell's top-left corner at (x, y), on an opaque box of the brush colour exactly
  /// the size of the cell; leaves the pen at the right end of the cell's top line.
  virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
  /// Fills with the brush colour; an empty or inverted rectangle fills nothing.
  virtual void FillRect(const TRect& rect) = 0;
};

}  // namespace swaylab
