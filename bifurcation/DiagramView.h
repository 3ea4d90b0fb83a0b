/// \brief The bifurcation window's picture: the diagram and its λ₁ strip, drawn as columns
/// come, with a tooltip for the column under the mouse, a box dragged to zoom, and a click to
/// pick a column.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "diagram/DiagramPicture.h"

namespace swaylab {

class TDiagramView final : public QWidget {
 public:
  explicit TDiagramView(QWidget* parent = nullptr);

  /// Shows `results` (none when nullptr), which outlive their showing and grow on this
  /// view's thread.
  void Show(const TDiagramResults* results);
  /// Draws the columns kept since the last time; the window calls it about 30 times a second.
  void Refresh();
  /// The text inside the empty frame.
  void SetHint(const QString& hint);
  /// The levels a diagram needs to fill the frame at the view's size: two per device pixel.
  int LevelsWanted() const;

  TDiagramLayout Layout() const;
  /// The column kept whose points lie under `point`, or none.
  std::optional<int> ColumnAt(QPoint point) const;
  /// What hovering a column shows: its value, λ₁, period, points; and its fault.
  QString ColumnText(int column) const;
  /// Where column k is drawn across, and the height `value` has in the diagram (view pixels).
  std::optional<QPoint> ColumnPoint(int column, double value) const;
  /// The picture of the view as it is, at its size (without the hover line or the box).
  QImage Picture() const;

  /// A click (run false) or a double-click (run true) on a column kept.
  void SetPicked(std::function<void(int column, bool run)> picked) { picked_ = std::move(picked); }
  /// A box dragged over the diagram: the parameter's range across, and the vertical range
  /// when the box lies in the diagram (none when it was drawn in the strip).
  void SetZoomed(
      std::function<void(double from, double to, std::optional<TVerticalRange>)> zoomed) {
    zoomed_ = std::move(zoomed);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  /// Brings the image of the points up to date with the results.
  void UpdatePoints(const TDiagramLayout& layout);
  void FinishBox(QPoint end);

  const TDiagramResults* results_ = nullptr;
  QString hint_;
  int shownDone_ = -1;
  // The points drawn so far, and what they were drawn for.
  QImage points_;
  const TDiagramResults* pointsFor_ = nullptr;
  TDiagramScale pointsScale_;
  int pointsWidenings_ = -1;
  int pointsColumns_ = 0;
  // A press of the left button, and the box it drags.
  std::optional<QPoint> pressedAt_;
  std::optional<QPoint> boxTo_;
  int hoverX_ = -1;
  std::function<void(int, bool)> picked_;
  std::function<void(double, double, std::optional<TVerticalRange>)> zoomed_;
};

}  // namespace swaylab
