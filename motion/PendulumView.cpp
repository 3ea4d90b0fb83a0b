#include "PendulumView.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "MotionColors.h"

namespace swaylab {
namespace {

namespace colors = motion_colors;
constexpr double kPi = std::numbers::pi;

QRectF PushBar(QPointF centre, double radius) {
  return {centre.x() - radius, centre.y() + radius + 8, 2 * radius, 6};
}

/// The drive's dial: marks at the section's phases (the section test compares cosines, so the
/// phase and its mirror both lie on it), and below it the bar of the push. Its face is still;
/// PaintDialHand draws what moves.
void PaintDialFace(QPainter& painter, QPointF centre, double radius, double sectionPosition,
                   const QPalette& palette) {
  painter.setPen(QPen(palette.color(QPalette::Mid), 1.5));
  painter.setBrush(palette.color(QPalette::Window));
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(QPen(colors::kSectionPoint, 2));
  for (const double phase : {sectionPosition, -sectionPosition}) {
    const QPointF direction(std::cos(phase), -std::sin(phase));
    painter.drawLine(centre + direction * radius * 0.8, centre + direction * radius * 1.1);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette.color(QPalette::Midlight));
  painter.drawRect(PushBar(centre, radius));
  painter.setPen(palette.color(QPalette::Text));
  const QRectF bar = PushBar(centre, radius);
  painter.drawText(QRectF(centre.x() - 2 * radius, bar.bottom() + 2, 4 * radius, 18),
                   Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("drive"));
}

/// The dial's hand at the drive's phase, and the push, the cosine of the phase, on its bar.
void PaintDialHand(QPainter& painter, QPointF centre, double radius, double drivePhase) {
  const QPointF hand(std::cos(drivePhase), -std::sin(drivePhase));
  painter.setPen(QPen(colors::kDrive, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(centre, centre + hand * radius * 0.9);
  painter.setBrush(colors::kDrive);
  painter.drawEllipse(centre, 3, 3);
  // The push: cos(phase), from -1 (left) to +1 (right).
  const QRectF bar = PushBar(centre, radius);
  painter.setPen(Qt::NoPen);
  const double push = std::cos(drivePhase);
  painter.drawRect(QRectF(centre.x(), bar.top(), push * radius, bar.height()).normalized());
}

/// The drive's push on the pendulum: an arc around the pivot, its length and direction those of
/// the torque amplitude × cos(phase).
void PaintPush(QPainter& painter, QPointF pivot, double radius, const TPendulumPose& pose) {
  const double torque = pose.ForceAmplitude * std::cos(pose.DrivePhase);
  const double span = std::clamp(torque / 1.5, -1.0, 1.0) * 100.0;  // degrees
  if (std::fabs(span) < 4) return;
  const QRectF box(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius);
  // Qt's angles run counterclockwise from 3 o'clock; the arc starts straight down (270°), and a
  // positive torque turns the bob to the right, counterclockwise on the screen.
  QPainterPath arc;
  arc.arcMoveTo(box, 270);
  arc.arcTo(box, 270, span);
  painter.setPen(QPen(colors::kDrive, 3, Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(arc);
  // The arrowhead, along the tangent at the arc's end.
  const double end = (270 + span) * kPi / 180;
  const QPointF tip(pivot.x() + radius * std::cos(end), pivot.y() - radius * std::sin(end));
  const double sign = span > 0 ? 1 : -1;
  const QPointF along(-std::sin(end) * sign, -std::cos(end) * sign);
  const QPointF across(along.y(), -along.x());
  QPolygonF head;
  head << tip + along * 8 << tip + across * 5 << tip - across * 5;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colors::kDrive);
  painter.drawPolygon(head);
}

}  // namespace

TPendulumView::TPendulumView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(QStringLiteral(
      "The pendulum at the run's current step: rod and bob from the pivot.\n"
      "The bob flashes at every section step.\n"
      "The dial's hand turns with the drive's phase; the black marks are the section's "
      "phases.\nThe arc at the pivot is the drive's push, amplitude × cos(phase)."));
}

QRegion TPendulumView::MovingRegion(const TPendulumPose& pose) const {
  const TGeometry g = Geometry();
  const double r = g.DialRadius;
  const QPointF dial(r + 12, r + 12);
  // The dial with its push bar and the caption under it, and a margin for the pens.
  QRegion moving(
      QRectF(dial.x() - 2 * r - 2, dial.y() - r - 3, 4 * r + 4, 2 * r + 40).toAlignedRect());
  const double push = g.Length * 0.3 + 12;  // the arc and its arrowhead
  moving += QRectF(g.Pivot.x() - push, g.Pivot.y() - push, 2 * push, 2 * push).toAlignedRect();
  const double reach = g.BobRadius * 2.2 + 4;  // the flash around the bob, and the pens
  for (const double theta : {pose.Theta, pose.NeighbourTheta}) {
    if (!std::isfinite(theta)) continue;
    const QPointF bob(g.Pivot.x() + g.Length * std::sin(theta),
                      g.Pivot.y() + g.Length * std::cos(theta));
    moving +=
        QRectF(g.Pivot, bob).normalized().adjusted(-reach, -reach, reach, reach).toAlignedRect();
  }
  return moving;
}

void TPendulumView::Show(const TPendulumPose& pose) {
  update(MovingRegion(pose_) + MovingRegion(pose));
  pose_ = pose;
}

TPendulumView::TGeometry TPendulumView::Geometry() const {
  const double side = std::min(width(), height());
  const double dialRadius = std::max(16.0, side * 0.1);
  return {dialRadius, QPointF(width() / 2.0, height() / 2.0 + dialRadius * 0.3), side * 0.36,
          std::max(7.0, side * 0.045)};
}

void TPendulumView::UpdateGround(const TGeometry& geometry) {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (ground_.size() == pixels && ground_.devicePixelRatio() == ratio &&
      groundSection_ == pose_.SectionPosition)
    return;
  groundSection_ = pose_.SectionPosition;
  ground_ = QImage(pixels, QImage::Format_RGB32);
  ground_.setDevicePixelRatio(ratio);
  QPainter painter(&ground_);
  painter.setFont(font());
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::Antialiasing);
  // The circle the bob runs on, and the dial's face in the corner, apart from it.
  painter.setPen(QPen(palette().color(QPalette::Midlight), 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(geometry.Pivot, geometry.Length, geometry.Length);
  const double r = geometry.DialRadius;
  PaintDialFace(painter, QPointF(r + 12, r + 12), r, pose_.SectionPosition, palette());
}

void TPendulumView::paintEvent(QPaintEvent*) {
  const TGeometry geometry = Geometry();
  UpdateGround(geometry);
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), ground_);
  painter.setRenderHint(QPainter::Antialiasing);

  const double dialRadius = geometry.DialRadius;
  PaintDialHand(painter, QPointF(dialRadius + 12, dialRadius + 12), dialRadius, pose_.DrivePhase);

  const QPointF pivot = geometry.Pivot;
  const double length = geometry.Length;
  const double bobRadius = geometry.BobRadius;
  PaintPush(painter, pivot, length * 0.3, pose_);

  if (std::isfinite(pose_.NeighbourTheta)) {
    // The second pendulum, faint and behind the first.
    const QPointF other(pivot.x() + length * std::sin(pose_.NeighbourTheta),
                        pivot.y() + length * std::cos(pose_.NeighbourTheta));
    painter.setPen(QPen(colors::kNeighbour, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(pivot, other);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::kNeighbour);
    painter.drawEllipse(other, bobRadius, bobRadius);
  }
  const QPointF bob(pivot.x() + length * std::sin(pose_.Theta),
                    pivot.y() + length * std::cos(pose_.Theta));
  painter.setPen(QPen(colors::kRod, 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(pivot, bob);
  if (pose_.Flash > 0) {
    QColor halo = colors::kFlash;
    halo.setAlphaF(static_cast<float>(0.6 * pose_.Flash));
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(bob, bobRadius * 2.2, bobRadius * 2.2);
  }
  const double flash = std::clamp(pose_.Flash, 0.0, 1.0);
  const QColor bobColour = QColor::fromRgbF(
      static_cast<float>(colors::kBob.redF() * (1 - flash) + colors::kFlash.redF() * flash),
      static_cast<float>(colors::kBob.greenF() * (1 - flash) + colors::kFlash.greenF() * flash),
      static_cast<float>(colors::kBob.blueF() * (1 - flash) + colors::kFlash.blueF() * flash));
  painter.setPen(QPen(colors::kRod, 1.5));
  painter.setBrush(bobColour);
  painter.drawEllipse(bob, bobRadius, bobRadius);
  painter.setBrush(colors::kRod);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(pivot, 4, 4);
}

}  // namespace swaylab
