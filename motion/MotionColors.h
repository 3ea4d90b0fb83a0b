/// \brief The colours of the motion window's pictures.
#pragma once

#include <QColor>

namespace swaylab::motion_colors {

// The phase portrait in the main window's colours: yellow ground, red axes, black points.
inline const QColor kPortraitGround(255, 255, 0);
inline const QColor kPortraitAxes(255, 0, 0);
inline const QColor kSectionPoint(0, 0, 0);
inline const QColor kTrail(0, 40, 170);
inline const QColor kNeighbour(200, 0, 120, 90);  // the second pendulum, faint
inline const QColor kDistance(200, 0, 120);       // the two pendulums' distance
inline const QColor kLambdaLine(90, 90, 90);      // the line of slope λ₁ beside it

inline const QColor kTheta(0, 90, 200);  // the angle, wherever it is drawn
inline const QColor kOmega(200, 90, 0);  // the angular velocity
inline const QColor kEnergy(0, 130, 60);
inline const QColor kRod(60, 60, 60);
inline const QColor kBob(0, 70, 200);
inline const QColor kFlash(255, 200, 0);  // the bob at a section step
inline const QColor kDrive(170, 0, 140);  // the drive's dial, hand and push
inline const QColor kGrid(0, 0, 0, 28);

}  // namespace swaylab::motion_colors
