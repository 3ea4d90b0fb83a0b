/// \brief The program's top-level window: the main window's fixed design inside a frame that
/// scrolls when the screen is smaller than the design.
#pragma once

#include <QScrollArea>

namespace swaylab {

class TForm1;

/// Shows a TForm1 at its design size or larger. On a screen whose logical size is smaller than
/// the design (a scaled laptop screen, say) scroll bars reach what does not fit, so no control
/// or line is ever cut off; the design's positions stay as they are.
class TMainFrame final : public QScrollArea {
 public:
  TMainFrame();
  TForm1& Form() const { return *form_; }

 private:
  TForm1* form_;
};

/// The extent of the design: every control, label, the hint line and the three foot lines
/// under it (the last ends at y 789) lie inside it.
inline constexpr int kDesignExtentWidth = 1024;
inline constexpr int kDesignExtentHeight = 790;

}  // namespace swaylab
