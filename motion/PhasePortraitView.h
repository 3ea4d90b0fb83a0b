/// \brief The phase portrait: reduced angle across, angular velocity up, a fading trail of the
/// last drive periods and every section point.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QWidget>
#include <functional>

#include "plot/PlotFrame.h"
#include "sim/PixelMapping.h"

namespace swaylab {

class TMotionTrack;

/// Where the phase plane lies in the view. It spans the main window's plot frame, from the
/// origin of the points to its edges: an angle of ±378 / 119 and an angular velocity of
/// ±309 / (97.104 × |vertical scale|) (a scale of 0 is taken as 1).
class TPhaseFrame {
 public:
  static constexpr double kThetaHalfRange =
      (kOriginX - kPlotFrame.Left) / static_cast<double>(kPixelsPerRadian);
  TPhaseFrame(const QRectF& area, double verticalScale);
  QPointF ToPoint(double theta, double omega) const;
  double ThetaAt(double x) const;
  double OmegaAt(double y) const;
  const QRectF& Area() const { return area_; }
  double OmegaHalfRange() const { return omegaHalfRange_; }

 private:
  QRectF area_;
  double omegaHalfRange_;
};

class TPhasePortraitView final : public QWidget {
 public:
  /// Called with the state under a left click in the plane.
  using TPicked = std::function<void(double theta, double omega)>;
  explicit TPhasePortraitView(QWidget* parent = nullptr);

  /// The track to draw (nullptr: none); its trail covers the last `trailSeconds`.
  void Show(const TMotionTrack* track, double verticalScale, double trailSeconds);
  /// The track was replaced or restarted: its points are drawn anew.
  void Reset();
  void SetPicked(TPicked picked) { picked_ = std::move(picked); }
  TPhaseFrame Frame() const;
  QSize sizeHint() const override { return {480, 300}; }
  QSize minimumSizeHint() const override { return {200, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PaintAxes(QPainter& painter, const TPhaseFrame& frame) const;
  /// Where the trails (of both pendulums) and the newest states lie: stretches of some tens of
  /// samples, each in its box. A frame repaints these places, then and now, and the new points.
  QRegion TrailRegion(const TPhaseFrame& frame) const;
  QRegion NewDotsRegion(const TPhaseFrame& frame) const;
  void PaintTrail(QPainter& painter, const TPhaseFrame& frame) const;
  /// The second pendulum's trail over the same time, one faint line, and where it is now.
  void PaintNeighbourTrail(QPainter& painter, const TPhaseFrame& frame) const;
  /// The still part of the picture, made again only when the view's size or scale changes:
  /// the ground, the axes and the section points, each point drawn once.
  void UpdateBase(const TPhaseFrame& frame);

  const TMotionTrack* track_ = nullptr;
  double verticalScale_ = 1;
  double trailSeconds_ = 30;
  TPicked picked_;
  QImage base_;         // the ground, the axes and the section points drawn so far
  QRegion shownTrail_;  // the trail's places as last asked to be painted
  std::size_t dotsDrawn_ = 0;
};

}  // namespace swaylab
