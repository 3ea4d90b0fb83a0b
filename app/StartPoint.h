/// \brief The starting state under a click on the plot: angle across, angular velocity up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace swaylab {

/// True for a client pixel inside the plot frame (its outline included).
bool InPlotFrame(int x, int y);

struct TStartPointTexts {
  std::string Theta;                 // (x - 391) / 119
  std::optional<std::string> Omega;  // (333 - y) / (97.104 * scale); none without a scale
};

/// The texts for the starting angle and angular velocity fields of a clicked client pixel:
/// each value rounded to 4 decimal places and written by FloatToStr with the current decimal
/// separator. The angular velocity needs the vertical scale: a scale text that does not
/// convert, or a scale of 0, gives none.
TStartPointTexts StartPointTexts(int x, int y, std::string_view scaleText);

}  // namespace swaylab
