/// \brief The tooltips of the main window's fields, readouts and their captions: what each one
/// means, and its unit.
#pragma once

#include <string_view>

#include "sim/RunParameters.h"

namespace swaylab {

std::string_view FieldTip(TParameterField field);
/// 0: time (MaskEdit1), 1: angular velocity (MaskEdit2), 2: angle (MaskEdit3).
std::string_view ReadoutTip(int index);
/// The tip of a design label (by its name) that captions or explains a field or readout; empty
/// for the title and the credit lines.
std::string_view CaptionTip(std::string_view labelName);

}  // namespace swaylab
