/// \brief The plane as it comes: the picture of swaylab-sweep --png at the widget's size, the
/// point under the pointer, a click on a point and a box dragged over points.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

#include "sweep/Plane.h"

namespace swaylab {

/// The cells a box covers: columns i0 … i1 and rows j0 … j1 of the plane, in its indices.
struct TPlaneBox {
  int I0, I1, J0, J1;
};

class TPlaneView final : public QWidget {
 public:
  explicit TPlaneView(QWidget* parent = nullptr);

  /// Shows a plane's results (nullptr: the hint); they must live until the next call.
  void Show(const TPlaneResults* results);
  /// Draws the points that came since.
  void Refresh() { update(); }
  void SetHint(const QString& hint) { hint_ = hint; }

  void SetHovered(std::function<void(std::optional<std::size_t>)> f) { hovered_ = std::move(f); }
  void SetPicked(std::function<void(std::size_t)> f) { picked_ = std::move(f); }
  void SetMenuAsked(std::function<void(std::size_t, QPoint)> f) { menuAsked_ = std::move(f); }
  void SetZoomed(std::function<void(const TPlaneBox&)> f) { zoomed_ = std::move(f); }

  /// The point under a position of the widget, if any.
  std::optional<std::size_t> PointAt(QPoint position) const;
  /// The centre of a point's cell, in the widget.
  QPoint CellCentre(std::size_t point) const;
  /// The plane's frame in the widget.
  QRect Frame() const;
  /// What the widget shows, as a picture.
  QImage Picture();

  QSize sizeHint() const override { return {760, 560}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  /// The column or row of a pixel across a span of `length` pixels cut into `count` cells.
  static int CellOf(int pixel, int count, int length);

  const TPlaneResults* results_ = nullptr;
  QString hint_;
  std::optional<QPoint> pressed_;
  QRect box_;
  std::function<void(std::optional<std::size_t>)> hovered_;
  std::function<void(std::size_t)> picked_;
  std::function<void(std::size_t, QPoint)> menuAsked_;
  std::function<void(const TPlaneBox&)> zoomed_;
};

}  // namespace swaylab
