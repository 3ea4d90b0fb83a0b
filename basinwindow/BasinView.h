/// \brief The basins' picture in the window: one pixel per start, scaled to the widget; a click
/// picks a start, a box dragged with the mouse zooms.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

#include "basins/BasinSettings.h"

namespace swaylab {

/// A box dragged on the picture: its ranges, and the change of θ0 and ω0 across one pixel of
/// the screen (for the digits of the bounds).
struct TBasinBox {
  double ThetaLow = 0, ThetaHigh = 0, OmegaLow = 0, OmegaHigh = 0;
  double ThetaPixel = 0, OmegaPixel = 0;
};

class TBasinView final : public QWidget {
 public:
  explicit TBasinView(QWidget* parent = nullptr);

  /// The picture of the grid's starts, θ0 across and ω0 up (row 0 of the picture is the top).
  void Show(const QImage& picture, const TBasinSettings& settings);
  void SetHint(const QString& hint) { hint_ = hint; }
  /// A start clicked: its cell (i across, j up).
  void SetPicked(std::function<void(int i, int j)> picked) { picked_ = std::move(picked); }
  /// A box dragged.
  void SetZoomed(std::function<void(const TBasinBox&)> zoomed) { zoomed_ = std::move(zoomed); }
  /// The pointer over a start, or off the picture (-1, -1).
  void SetHovered(std::function<void(int i, int j)> hovered) { hovered_ = std::move(hovered); }

  /// Where the picture is drawn in the widget: a square.
  QRect Frame() const;
  /// The cell under a point of the widget, if the point is on the picture.
  std::optional<QPoint> CellAt(QPoint point) const;
  /// The widget's point at the centre of cell (i, j).
  QPoint PointOf(int i, int j) const;

  QSize sizeHint() const override { return {640, 640}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  /// θ0 and ω0 at a point of the widget.
  double ThetaAt(double x) const;
  double OmegaAt(double y) const;

  QImage picture_;
  TBasinSettings settings_;
  QString hint_;
  std::optional<QPoint> pressed_;
  QPoint dragged_;
  std::function<void(int, int)> picked_, hovered_;
  std::function<void(const TBasinBox&)> zoomed_;
};

}  // namespace swaylab
