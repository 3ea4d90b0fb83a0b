/*
 * Supplies the tooltip texts for the parameter fields, the readouts and the painted captions. The
 * texts sit in constant tables of string literals, so the returned views stay valid for the whole
 * program. Fields and readouts are looked up by index, captions by label name, and a caption's
 * entry borrows the text of the field or readout it belongs to, so both show the same words.
 */
#include "FieldTips.h"

#include <array>

namespace swaylab {
namespace {

// Indexed by the value of TParameterField, so the order must follow the enum. The array's size is
// fixed: a string too few still compiles and leaves an empty tip at the end.
constexpr std::array<std::string_view, kParameterFieldCount> kFieldTips = {{
    "θ0: the angle at which the run starts, in radians (0 hangs straight down)",
    "ω0: the angular velocity at which the run starts, in rad/s",
    "ωD: the angular frequency of the driving force, in rad/s (its period is 2π/ωD seconds)",
    "The drive's phase at which the section samples the pendulum, in radians from 0 to 2π "
    "(6.28)",
    "q: the quality factor, 1/damping, without unit; the damping term is ω/q (rad/s²)",
    "g: the amplitude of the driving force, as an angular acceleration in rad/s²",
    "The number of steps of 0.0001 s that the run makes (it makes N + 1)",
    "The number of first steps that are run but not drawn (the transient), in steps of 0.0001 s",
    "The size of a drawn point: half the side of its square, in pixels",
    "The scale of the plot's vertical axis (ω), a factor without unit: 2 spreads ω twice as "
    "far",
}};

constexpr std::array<std::string_view, 3> kReadoutTips = {{
    "The time of the newest section point (steps × 0.0001 s), in seconds",
    "The angular velocity ω at the newest section point, in rad/s",
    "The angle θ at the newest section point, in radians",
}};

struct TCaptionTip {
  std::string_view Label;
  std::string_view Tip;
};

constexpr std::string_view kSectionLines =
    "The section: the pendulum is sampled once per drive period, at the phase in \"position "
    "within T\" (radians, 0 to 2π)";

}  // namespace

std::string_view FieldTip(TParameterField field) {
  return kFieldTips[static_cast<std::size_t>(field)];
}

// A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as for
// 3 and above.
std::string_view ReadoutTip(int index) { return kReadoutTips.at(static_cast<std::size_t>(index)); }

std::string_view CaptionTip(std::string_view labelName) {
  // The indexes do not follow the order of the rows: Label22 takes text 9 and Label19 text 8, and
  // Label11 takes readout 2 before Label14 takes 1.
  static constexpr std::array<TCaptionTip, 17> kTips = {{
      {"Label9", kFieldTips[0]},
      {"Label3", kFieldTips[1]},
      {"Label2", kFieldTips[2]},
      {"Label7", kFieldTips[3]},
      {"Label10", kFieldTips[4]},
      {"Label17", kFieldTips[5]},
      {"Label25", kFieldTips[6]},
      {"Label4", kFieldTips[7]},
      {"Label22", kFieldTips[9]},
      {"Label19", kFieldTips[8]},
      {"Label21", kSectionLines},
      {"Label5", kSectionLines},
      {"Label12", kSectionLines},
      {"Label13", kSectionLines},
      {"Label15", kReadoutTips[0]},
      {"Label11", kReadoutTips[2]},
      {"Label14", kReadoutTips[1]},
  }};
  for (const auto& tip : kTips)
    if (tip.Label == labelName) return tip.Tip;
  // The form takes an empty tip as a sign to hide the tooltip.
  return {};
}

}  // namespace swaylab
