/// \brief The pendulum drawn as a rod and bob from its pivot, with the drive's dial and push.
#pragma once

#include <QWidget>

namespace swaylab {

/// What the pendulum view shows of one frame.
struct TPendulumPose {
  double Theta = 0;       // from straight down, counterclockwise as the plot's angle grows
  double DrivePhase = 0;  // the drive's phase; its cosine times the amplitude is the push
  double ForceAmplitude = 0;
  double SectionPosition = 0;  // the phase at which the section is taken
  double Flash = 0;            // 1 right after a section step, fading to 0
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
  TPendulumPose pose_;
};

}  // namespace swaylab
