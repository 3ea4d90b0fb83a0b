/// \brief The command-line names of the ten parameters, shared by the command-line tools.
#pragma once

#include <array>
#include <string_view>

#include "sim/RunParameters.h"

namespace swaylab {

struct TParameterOption {
  std::string_view Name;  // the option, "--theta0"; without its dashes, the sweep's NAME
  TParameterField Field;
  std::string_view Help;
};

inline constexpr std::array<TParameterOption, kParameterFieldCount> kParameterOptions = {{
    {"--theta0", TParameterField::ThetaStart, "starting value of theta, radians"},
    {"--omega0", TParameterField::OmegaStart, "starting value of omega, rad/s"},
    {"--frequency", TParameterField::DriveFrequency, "force frequency, rad/s"},
    {"--position", TParameterField::SectionPosition, "position within T: <0, 6.28>"},
    {"--quality", TParameterField::QualityFactor, "quality factor (1/damping)"},
    {"--amplitude", TParameterField::ForceAmplitude, "force amplitude"},
    {"--steps", TParameterField::TotalSteps, "total number of steps (the run makes N + 1)"},
    {"--skip", TParameterField::SkippedSteps, "number of first steps omitted"},
    {"--pixel", TParameterField::PixelSize, "pixel dimension (half side of a square)"},
    {"--scale", TParameterField::VerticalScale, "vertical axis scale"},
}};

/// The option of a name given with its dashes ("--steps"), or nullptr.
inline const TParameterOption* FindParameterOption(std::string_view name) {
  for (const auto& option : kParameterOptions)
    if (option.Name == name) return &option;
  return nullptr;
}

}  // namespace swaylab
