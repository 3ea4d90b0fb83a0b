/// \brief The program's top-level window: a menu bar, the main window's fixed design in a frame
/// that scrolls when the screen is smaller than the design, and the foot under it, always shown.
#pragma once

#include <QWidget>

class QMenuBar;
class QScrollArea;

namespace swaylab {

class TForm1;

/// Shows a TForm1 under its menu bar, at its design size or larger. On a screen whose logical
/// size is smaller than the design (a scaled laptop screen, say) scroll bars reach what does not
/// fit, so no control is ever cut off; the design's positions stay as they are. The foot (the
/// hint line, the run's state and measures) lies right under the visible part of the design and
/// never scrolls away: where the whole design fits, exactly where the design has it.
class TMainFrame final : public QWidget {
 public:
  TMainFrame();
  TForm1& Form() const { return *form_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QScrollArea* Scroll() const { return scroll_; }
  QWidget* Foot() const { return foot_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  /// The menu bar, the scrolled design, the foot right under it, and the window's ground below.
  void Arrange();

  TForm1* form_;
  QMenuBar* menuBar_;
  QScrollArea* scroll_;
  QWidget* foot_;
  QWidget* ground_;
};

/// The extent of the design: every control, label, the hint line and the three foot lines
/// under it (the last ends at y 789) lie inside it.
inline constexpr int kDesignExtentWidth = 1024;
inline constexpr int kDesignExtentHeight = 790;

}  // namespace swaylab
