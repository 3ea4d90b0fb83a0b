/*
 * Keeps drawing calls as an ordered list of strokes and plays them back on another canvas. Fills
 * are stored apart in fills_, and a run of them takes one TFills stroke holding an index range, so
 * the list stays short. Keep ends such a run and empties the set that spots repeated fills, since
 * a later stroke may cover or recolour the pixels.
 */
#include "CanvasRecording.h"

#include <algorithm>

namespace swaylab {

std::size_t TCanvasRecording::TRectHash::operator()(const TRect& r) const {
  const auto word = [](std::int32_t a, std::int32_t b) {
    // Casting to unsigned 32 bits first stops a negative b from sign-extending over a's half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
  };
  // The multiplication keeps the corners apart: a plain XOR would give a rectangle and its
  // corner-swapped twin the same hash.
  return std::hash<std::uint64_t>{}(word(r.Left, r.Top) * 0x9E3779B97F4A7C15ull ^
                                    word(r.Right, r.Bottom));
}

void TCanvasRecording::SetPenColor(TColor color) { Keep(TPen{color}); }

void TCanvasRecording::SetBrushColor(TColor color) {
  // The run sets the brush before every point: the same colour again changes nothing.
  if (color == brush_ && !strokes_.empty()) return;
  brush_ = color;
  Keep(TBrush{color});
}

void TCanvasRecording::SetFont(const TFont& font) { Keep(font); }
void TCanvasRecording::MoveTo(std::int32_t x, std::int32_t y) { Keep(TMove{x, y}); }
void TCanvasRecording::LineTo(std::int32_t x, std::int32_t y) { Keep(TLine{x, y}); }

void TCanvasRecording::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
  Keep(TText{x, y, std::string(text)});
}

void TCanvasRecording::FillRect(const TRect& rect) {
  // A fill that misses the area (a point far outside the frame) draws nothing there.
  if (rect.Right <= std::max(rect.Left, 0) || rect.Bottom <= std::max(rect.Top, 0) ||
      rect.Left >= width_ || rect.Top >= height_)
    return;
  if (!complete_ || !fillsSinceStroke_.insert(rect).second) return;
  // With mostFills_ at 2, the third fill to be kept empties everything, and complete_ stays false
  // until Clear.
  if (fills_.size() == mostFills_) {
    complete_ = false;
    strokes_ = {};
    fills_ = {};
    fillsSinceStroke_ = {};
    return;
  }
  fills_.push_back(rect);
  // The first fill after another stroke opens a range of one; the next only moves End, so fills 5
  // and 6 become Begin 5, End 7.
  if (auto* last = strokes_.empty() ? nullptr : std::get_if<TFills>(&strokes_.back()))
    last->End = fills_.size();
  else
    strokes_.emplace_back(std::in_place_type<TFills>, fills_.size() - 1, fills_.size());
}

void TCanvasRecording::Replay(TCanvas& canvas) const {
  for (const TStroke& stroke : strokes_) {
    std::visit(
        [this, &canvas](const auto& s) {
          using T = std::decay_t<decltype(s)>;
          if constexpr (std::is_same_v<T, TPen>) canvas.SetPenColor(s.Color);
          if constexpr (std::is_same_v<T, TBrush>) canvas.SetBrushColor(s.Color);
          if constexpr (std::is_same_v<T, TFont>) canvas.SetFont(s);
          if constexpr (std::is_same_v<T, TMove>) canvas.MoveTo(s.X, s.Y);
          if constexpr (std::is_same_v<T, TLine>) canvas.LineTo(s.X, s.Y);
          if constexpr (std::is_same_v<T, TText>) canvas.TextOut(s.X, s.Y, s.Text);
          if constexpr (std::is_same_v<T, TFills>)
            for (std::size_t k = s.Begin; k < s.End; ++k) canvas.FillRect(fills_[k]);
        },
        stroke);
  }
}

void TCanvasRecording::Clear() {
  strokes_.clear();
  fills_.clear();
  fillsSinceStroke_.clear();
  brush_ = {255, 255, 255};
  complete_ = true;
}

}  // namespace swaylab
