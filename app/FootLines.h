/// \brief The foot of the main window: the hint line, how the last run stands, its measures,
/// and a note on the section position.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "WindowDesign.h"

class QLabel;

namespace swaylab {

/// The hint line's face and colour: silver on maroon, 6.0 to 1.
TFont FootFont();

/// A text as a face shows it well: where the face has no minus sign (U+2212) as wide as its
/// plus sign ("MS Sans Serif" has a dash twice as wide), the en dash stands for it.
QString TextForFace(const QString& text, const QFont& font);

/// Three lines of 16 pixels under the hint line (which ends at y 739), as wide as the window's
/// design. The lines are transparent: the foot's ground shows through them.
enum class TFootLine {
  Run,          // y 742: running, done, continued, stopped at step N, or the fault
  Measures,     // y 758: the run's Lyapunov exponent and verdict
  SectionNote,  // y 774: what the cosine test does at the position in the field
};
inline constexpr std::array<TBox, 3> kFootLineBoxes = {{
    {8, 742, 1008, 16},
    {8, 758, 1008, 16},
    {8, 774, 1008, 16},
}};

/// The band of the design that the foot takes: from the hint line's top to the last foot line's
/// bottom, in the design's pixels.
inline constexpr int kFootTop = 724;
inline constexpr int kFootHeight = 790 - kFootTop;

/// The foot as a widget of its own, the design's band from y 724 down painted the same: the
/// window's ground, the hint line and the three lines. Inside the form it lies at y 724; the
/// program's frame keeps it outside the scrolled design, so that it always shows.
class TFootArea final : public QWidget {
 public:
  explicit TFootArea(QWidget* parent);
  /// The face for the scale of the screen, as the fields take theirs.
  void ApplyFont(double devicePixelRatio);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont hintFont_;
};

class TFootLines {
 public:
  /// The foot, in `window` at y 724 until a frame takes it.
  explicit TFootLines(QWidget& window);

  void SetText(TFootLine line, const QString& text);
  /// The text as set; the line shows it as its face can (TextForFace).
  QString Text(TFootLine line) const { return texts_[static_cast<std::size_t>(line)]; }
  QLabel* Label(TFootLine line) const { return labels_[static_cast<std::size_t>(line)]; }
  TFootArea* Area() const { return area_; }
  /// The face for the scale of the window's screen, as the fields take theirs.
  void ApplyFont(double devicePixelRatio);
  /// What a click on the measures line does (the window opens the help on the verdict).
  void SetMeasuresClick(std::function<void()> click);

 private:
  void Show(std::size_t line);

  TFootArea* area_ = nullptr;
  std::array<QLabel*, 3> labels_{};
  std::array<QString, 3> texts_;
};

}  // namespace swaylab
