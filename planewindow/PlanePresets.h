/// \brief Planes worth a look that draw in seconds: coarse grids of 200 drive periods, of which
/// the first 100 are not measured, on the pendulum's equation.
#pragma once

#include <QString>
#include <array>

#include "sweep/PlaneSettings.h"

namespace swaylab {

struct TPlanePreset {
  const char* Name;
  const char* Tip;
  TParameterField Across;
  const char *From, *To;
  int Count;
  TParameterField Up;
  const char *From2, *To2;
  int Count2;
  /// The fixed texts that differ from the fields' defaults (with ".").
  const char *Quality, *Frequency, *Amplitude;

  /// The settings, with the current decimal separator.
  TPlaneSettings Settings() const;
};

extern const std::array<TPlanePreset, 3> kPlanePresets;

}  // namespace swaylab
