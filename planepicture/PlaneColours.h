/// \brief The colour of a parameter plane's point: its period, its rotation, and for chaos its
/// λ₁.
#pragma once

#include <QColor>
#include <optional>

#include "sweep/Plane.h"

namespace swaylab {

/// The classes of points that the legend names, in its order.
enum class TPlaneClass {
  Period1,
  Period2,
  Period4,
  Period8,
  OtherPeriod,
  Chaos,
  Undetermined,
  Faulted,
  Missing
};

/// The class of a point (Missing when it has not come).
TPlaneClass PlaneClass(const std::optional<TPlanePoint>& point);

/// A periodic class's colour for points that swing back and forth; rotating ones take it darker
/// when they turn forwards, paler when they turn backwards (RotationShade). Chaos's is its
/// darkest shade.
QColor PlaneClassColour(TPlaneClass type);

/// The whole turns of a periodic orbit over one cycle of `period` drive periods: the rotation
/// (turns per drive period) times the period, rounded, so that the rounding noise of a
/// swinging orbit's rotation (1e-17, or 1e-6 where it has not settled) counts as none.
int TurnsPerCycle(int period, double rotation);

/// A periodic colour shaded by the sign of its turns per cycle.
QColor RotationShade(QColor colour, int turns);

/// Chaos shaded by λ₁: pale near 0, the full colour at `lambdaTop` and above.
QColor ChaosShade(double lambda1, double lambdaTop);

/// The largest finite λ₁ of the chaotic points (1 when there is none), the top of the shading.
double ChaosLambdaTop(const TPlaneResults& results);

/// The colour of point p.
QColor PlanePointColour(const std::optional<TPlanePoint>& point, double lambdaTop);

}  // namespace swaylab
