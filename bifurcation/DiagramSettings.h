/// \brief What a bifurcation diagram is made of: the parameter varied over its range, the other
/// field texts, and how it is drawn; checked as the main window checks its fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RunParameters.h"
#include "sweep/SweepSpec.h"

namespace swaylab {

/// A parameter that the diagram may vary: a decimal field, named by the main window's label.
struct TVariedParameter {
  TParameterField Field;
  std::string_view Label;  // as the main window labels its field
};

inline constexpr std::array<TVariedParameter, 7> kVariedParameters = {{
    {TParameterField::ThetaStart, "starting value of theta"},
    {TParameterField::OmegaStart, "starting value of omega"},
    {TParameterField::DriveFrequency, "force frequency"},
    {TParameterField::SectionPosition, "position within T: <0, 6.28>"},
    {TParameterField::QualityFactor, "quality factor (1/dumping)"},
    {TParameterField::ForceAmplitude, "force amplitude"},
    {TParameterField::VerticalScale, "vertical axis scale"},
}};

/// The varied parameter of a field, or nullptr for an integer field.
const TVariedParameter* FindVariedParameter(TParameterField field);

/// The quantity drawn up the diagram.
enum class TVertical { Omega, Theta };

/// A vertical range chosen by a zoom; without one, the diagram takes the range of its points.
struct TVerticalRange {
  double Low = 0, High = 0;
  bool operator==(const TVerticalRange&) const = default;
};

/// A sweep, and how its diagram is drawn.
struct TDiagramSettings : TSweepSpec {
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
