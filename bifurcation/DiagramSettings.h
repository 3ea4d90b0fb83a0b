/// \brief What a bifurcation diagram is made of: the parameter varied over its range, the other
/// field texts, and how it is drawn; checked as the main window checks its fields.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/RunParameters.h"
#include "sweep/SweepValues.h"

namespace swaylab {

/// A parameter that the diagram may vary: a decimal field, named by the main window's label
/// and by swaylab-sweep's option name.
struct TVariedParameter {
  TParameterField Field;
  std::string_view Label;      // as the main window labels its field
  std::string_view SweepName;  // swaylab-sweep's --vary NAME
};

inline constexpr std::array<TVariedParameter, 7> kVariedParameters = {{
    {TParameterField::ThetaStart, "starting value of theta", "theta0"},
    {TParameterField::OmegaStart, "starting value of omega", "omega0"},
    {TParameterField::DriveFrequency, "force frequency", "frequency"},
    {TParameterField::SectionPosition, "position within T: <0, 6.28>", "position"},
    {TParameterField::QualityFactor, "quality factor (1/dumping)", "quality"},
    {TParameterField::ForceAmplitude, "force amplitude", "amplitude"},
    {TParameterField::VerticalScale, "vertical axis scale", "scale"},
}};

/// swaylab-sweep's name of a field's option ("amplitude").
std::string_view SweepName(TParameterField field);

/// The varied parameter of a field, or nullptr for an integer field.
const TVariedParameter* FindVariedParameter(TParameterField field);

/// The quantity drawn up the diagram.
enum class TVertical { Omega, Theta };

/// A vertical range chosen by a zoom; without one, the diagram takes the range of its points.
struct TVerticalRange {
  double Low = 0, High = 0;
  bool operator==(const TVerticalRange&) const = default;
};

struct TDiagramSettings {
  TParameterField Varied = TParameterField::ForceAmplitude;
  std::string From, To;  // decimal texts, converted as a field converts them
  int Columns = 400;     // the number of values
  TFieldTexts Texts;     // every field's text; the varied field's is not used
  TVertical Vertical = TVertical::Omega;
  bool PerCrossing = false;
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

/// The values of a diagram and the texts of each value's run.
class TDiagramValues {
 public:
  /// Checks the settings as swaylab-sweep checks its arguments: the range's bounds (From, then
  /// To), then the fixed fields in the order a run reads them, with the first value in the
  /// varied field. Throws ESettingError with the message the main window gives for that text.
  explicit TDiagramValues(const TDiagramSettings& settings);

  int Count() const { return range_.Count(); }
  /// The k-th value's text, as swaylab-sweep forms it.
  std::string Text(int k) const { return range_.Text(k); }
  /// The ten texts of the k-th value's run.
  TFieldTexts Texts(int k) const;
  double From() const { return range_.From(); }
  double To() const { return range_.To(); }

 private:
  TFieldTexts texts_;
  TParameterField varied_;
  TSweepRange range_;
};

/// The arguments of swaylab-sweep (without the program's name) that make the same rows, every
/// text with ".".
std::vector<std::string> SweepArguments(const TDiagramSettings& settings);

}  // namespace swaylab
