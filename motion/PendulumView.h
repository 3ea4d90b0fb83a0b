/// \brief The pendulum drawn as a rod and bob from its pivot, with the drive's dial and push.
#pragma once

#include <QImage>
#include <QWidget>
#include <limits>

namespace swaylab {

/// What the pendulum view shows of one frame.
struct TPendulumPose {
  double Theta = 0;       // from straight down, counterclockwise as the plot's angle grows
  double DrivePhase = 0;  // the drive's phase; its cosine times the amplitude is the push
  double ForceAmplitude = 0;
  double SectionPosition = 0;  // the phase at which the section is taken
  double Flash = 0;            // 1 right after a section step, fading to 0
  double NeighbourTheta = std::numeric_limits<double>::quiet_NaN();  // the second pendulum's
};

class TPendulumView final : public QWidget {
 public:
  explicit TPendulumView(QWidget* parent = nullptr);
  void Show(const TPendulumPose& pose);
  const TPendulumPose& Pose() const { return pose_; }
  QSize sizeHint() const override { return {320, 420}; }
  QSize minimumSizeHint() const override { return {160, 200}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct TGeometry {
    double DialRadius;
    QPointF Pivot;
    double Length;
    double BobRadius;
  };
  TGeometry Geometry() const;
  /// The ground, the circle the bob runs on and the dial's face, drawn again only when the
  /// size or the section's phase changes.
  void UpdateGround(const TGeometry& geometry);
  /// Where a pose draws what moves: the dial, the push and the rods with their bobs (and the
  /// bob's flash). A new pose repaints only these places of the old pose and the new.
  QRegion MovingRegion(const TPendulumPose& pose) const;

  TPendulumPose pose_;
  QImage ground_;
  double groundSection_ = 0;  // the section's phase on the ground's dial
};

}  // namespace swaylab
