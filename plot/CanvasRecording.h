/// \brief A canvas that keeps what is drawn on it, to draw it again on another canvas: the run's
/// picture as a PDF or a larger PNG, beside the image drawn pixel by pixel.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "Canvas.h"

namespace swaylab {

/// Keeps every stroke that can reach the area (0, 0) to `width` x `height`. A run fills its
/// section points again and again on the same pixels: a fill equal to one made since the last
/// other stroke, in the same colour, changes nothing and is not kept, so the strokes of a run
/// stay bounded by the area's pixels however long it is. Past kMostFills fills (a window that
/// draws run after run without clearing) it lets go of them all and says it is incomplete.
class TCanvasRecording final : public TCanvas {
 public:
  TCanvasRecording(std::int32_t width, std::int32_t height, std::size_t mostFills = kMostFills)
      : width_(width), height_(height), mostFills_(mostFills) {}

  void SetPenColor(TColor color) override;
  void SetBrushColor(TColor color) override;
  void SetFont(const TFont& font) override;
  void MoveTo(std::int32_t x, std::int32_t y) override;
  void LineTo(std::int32_t x, std::int32_t y) override;
  void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
  void FillRect(const TRect& rect) override;

  /// Draws every stroke kept, in order, on `canvas`.
  void Replay(TCanvas& canvas) const;
  /// Forgets every stroke.
  void Clear();
  /// False once strokes were dropped for want of room: replaying them would miss some.
  bool Complete() const { return complete_; }
  std::size_t FillCount() const { return fills_.size(); }

  /// 16 bytes a fill: 256 MB at most.
  static constexpr std::size_t kMostFills = std::size_t{16} << 20;

 private:
  struct TPen {
    TColor Color;
  };
  struct TBrush {
    TColor Color;
  };
  struct TMove {
    std::int32_t X, Y;
  };
  struct TLine {
    std::int32_t X, Y;
  };
  struct TText {
    std::int32_t X, Y;
    std::string Text;
  };
  /// Consecutive fills, fills_[Begin] to fills_[End - 1].
  struct TFills {
    TFills(std::size_t begin, std::size_t end) : Begin(begin), End(end) {}
    std::size_t Begin, End;
  };
  using TStroke = std::variant<TPen, TBrush, TFont, TMove, TLine, TText, TFills>;
  struct TRectHash {
    std::size_t operator()(const TRect& r) const;
  };

  /// Keeps a stroke that is not a fill: the fills after it may no longer repeat earlier ones.
  template <class T>
  void Keep(T&& stroke) {
    if (!complete_) return;
    strokes_.emplace_back(std::forward<T>(stroke));
    fillsSinceStroke_.clear();
  }

  std::int32_t width_, height_;
  std::size_t mostFills_;
  std::vector<TStroke> strokes_;
  std::vector<TRect> fills_;
  std::unordered_set<TRect, TRectHash> fillsSinceStroke_;
  TColor brush_ = {255, 255, 255};
  bool complete_ = true;
};

}  // namespace swaylab
