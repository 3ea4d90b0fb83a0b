/// \brief What a bifurcation diagram is made of: the parameter varied over its range, the other
/// field texts, and how it is drawn; checked as the main window checks its fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RunParameters.h"
#include "sweep/SweepSettings.h"

namespace swaylab {

/// A diagram may vary any decimal field; its axis is named by the field's label.
constexpr bool MayVary(TParameterField field) { return !FieldInfo(field).IsInteger; }

/// The quantity drawn up the diagram.
enum class TVertical { Omega, Theta };

/// A vertical range chosen by a zoom; without one, the diagram takes the range of its points.
struct TVerticalRange {
  double Low = 0, High = 0;
  bool operator==(const TVerticalRange&) const = default;
};

/// A sweep, and how its diagram is drawn.
struct TDiagramSettings : TSweepSettings {
  TVertical Vertical = TVertical::Omega;
  std::optional<TVerticalRange> VerticalRange;
};

/// Where a setting that does not convert is entered.
enum class TSettingInput { From, To, Field };

/// A setting that does not convert: the main window's message for the same text, and where the
/// text is.
class ESettingError : public ERuntimeError {
 public:
  ESettingError(TSettingInput input, TParameterField field, const std::string& message)
      : ERuntimeError(message), input_(input), field_(field) {}
  TSettingInput Input() const { return input_; }
  /// The field, when Input() is TSettingInput::Field.
  TParameterField Field() const { return field_; }

 private:
  TSettingInput input_;
  TParameterField field_;
};

/// The settings' sweep, checked as swaylab-sweep checks its arguments: the range's bounds
/// (From, then To), then the fixed fields in the order a run reads them, with the first value
/// in the varied field. Throws ESettingError with the message the main window gives for that
/// text.
TCheckedSweep CheckDiagramSettings(const TDiagramSettings& settings);

/// The arguments of swaylab-sweep (without the program's name) that make the same rows and the
/// same diagram, every text with ".".
std::vector<std::string> DiagramArguments(const TDiagramSettings& settings);

}  // namespace swaylab
