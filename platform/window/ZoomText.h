/// \brief A bound of a box dragged to zoom, as a text: no more digits than the picture's
/// pixels tell apart.
#pragma once

#include <string>

namespace swaylab {

/// The value rounded to the digits that `pixel` (the value's change across one pixel) tells
/// apart, in the current notation; every digit when `pixel` is not above 0.
std::string ZoomText(double value, double pixel);

}  // namespace swaylab
