/// \brief Known regimes of the pendulum, each a set of the ten field texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "sim/RunParameters.h"

namespace swaylab {

struct TPreset {
  std::string_view Name;       // as the menu shows it, in program notation
  std::string_view Amplitude;  // the force amplitude, in program notation
  /// A periodic regime leaves a few points on the section: they are drawn 6 pixels wide
  /// (pixel dimension 3) to be plain to see; a chaotic one keeps single pixels.
  bool Periodic;
};

/// q = 2, drive frequency 0.6666666, section at position 0, start (1, 1), 30,000,000 steps of
/// which the first 15,000,000 (the transient) are not drawn; the amplitude sets the regime.
inline constexpr std::array<TPreset, 7> kPresets = {{
    {"Period 1 (amplitude 0.9)", "0.9", true},
    {"Period 2 (1.07)", "1.07", true},
    {"Chaos (1.15)", "1.15", false},
    {"Rotation, period 1 (1.35)", "1.35", true},
    {"Rotation, period 2 (1.45)", "1.45", true},
    {"Period 4 (1.47)", "1.47", true},
    {"Chaos (1.5)", "1.5", false},
}};

/// The chaotic regimes' attractors by the pendulum's equation (the ODE engine): the same
/// fields but 480,000,000 steps (48,000 s, some 5,090 drive periods) of which the first
/// 10,000,000 (about 106 periods) are not drawn, so some 4,990 section points in a second or
/// two. These items switch the engine to the equation: the map would take about a minute.
inline constexpr std::array<TPreset, 2> kAttractorPresets = {{
    {"Chaos (1.15): its attractor by the equation", "1.15", false},
    {"Chaos (1.5): its attractor by the equation", "1.5", false},
}};
inline constexpr std::string_view kAttractorTotalSteps = "480000000";
inline constexpr std::string_view kAttractorSkippedSteps = "10000000";

/// The menu's label: the name with the current decimal separator.
std::string PresetLabel(const TPreset& preset);

/// The ten field texts of a preset, indexed by field, with the current decimal separator.
std::array<std::string, kParameterFieldCount> PresetTexts(const TPreset& preset);
/// The ten field texts of an attractor preset: its regime's texts with the longer run.
std::array<std::string, kParameterFieldCount> AttractorPresetTexts(const TPreset& preset);

}  // namespace swaylab
