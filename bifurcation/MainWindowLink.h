/// \brief What the bifurcation window asks of the main window: its fields, and a run.
#pragma once

#include <functional>
#include <string>

#include "ode/Engine.h"
#include "sim/RunParameters.h"

namespace swaylab {

struct TMainWindowLink {
  /// The text of a parameter field.
  std::function<std::string(TParameterField field)> FieldText;
  /// Writes a parameter field's text.
  std::function<void(TParameterField field, const std::string& text)> SetFieldText;
  /// Brings the main window to the front and runs its fields, as "Run" does, once the event
  /// that asked for it has been handled.
  std::function<void()> RunAndRaise;
  /// The engine that the main window's runs take now, read at each computation (the map when
  /// not given).
  std::function<TEngineSettings()> Engine;
};

}  // namespace swaylab
