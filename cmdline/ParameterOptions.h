/// \brief The tools' options of the ten parameters: "--NAME TEXT", with NAME and the help text
/// from kParameterFields.
#pragma once

#include <string>
#include <string_view>

#include "sim/RunParameters.h"

namespace swaylab {

/// The option of a field: "--steps".
inline std::string ParameterOption(TParameterField field) {
  return "--" + std::string(ParameterName(field));
}

/// The field of an option given with its dashes ("--steps"), or nullptr.
inline const TParameterFieldInfo* FindParameterOption(std::string_view option) {
  if (!option.starts_with("--")) return nullptr;
  for (const auto& info : kParameterFields)
    if (info.Name == option.substr(2)) return &info;
  return nullptr;
}

}  // namespace swaylab
