/// \brief The words about one point of a plane: its parameters and its measures, for the status
/// bar while the pointer is over it.
#pragma once

#include <QString>
#include <cstddef>

#include "sweep/Plane.h"

namespace swaylab {

/// "amplitude = 1.2, frequency = 0.65": the point's values on both axes.
QString PlanePointPlace(const TCheckedPlane& plane, std::size_t point);

/// The place, then "period 2 · rotation 0 · λ₁ = −0.0412 ± 0.0031 /s · periodic" once the
/// point has come (no "± error" when the run was too short to tell it), its fault if it ended at
/// one, "not computed yet" before.
QString PlanePointText(const TPlaneResults& results, std::size_t point);

}  // namespace swaylab
