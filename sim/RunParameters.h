/// \brief The ten values a run reads from its parameter fields, and the built-in constants.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/FloatFaults.h"

namespace swaylab {

/// Time step of the integrator and of the section clock, seconds.
inline constexpr double StepSize = 0.0001;
/// Added to the starting angular velocity; an extended constant, like every literal in an
/// expression.
inline constexpr long double OmegaNudge = 0.00001L;
/// The period of the angle reduction: a stored double, not the exact pi.
inline constexpr double PiValue = 3.141592654;
/// Bound of the section test; an extended constant.
inline constexpr long double SectionTolerance = 0.000001L;

struct TRunParameters {
  double ThetaStart = 0;
  double OmegaStart = 0;
  double DriveFrequency = 0;
  double SectionPosition = 0;
  double QualityFactor = 0;
  double ForceAmplitude = 0;
  std::int32_t TotalSteps = 0;
  std::int32_t SkippedSteps = 0;
  std::int32_t PixelSize = 0;
  double VerticalScale = 0;
};

/// The parameter fields, in the order in which a run reads them.
enum class TParameterField {
  ThetaStart,       // Edit3
  OmegaStart,       // Edit7
  DriveFrequency,   // Edit1
  SectionPosition,  // Edit2
  QualityFactor,    // Edit4
  ForceAmplitude,   // Edit10
  TotalSteps,       // Edit6
  SkippedSteps,     // Edit8
  PixelSize,        // Edit5
  VerticalScale,    // Edit9
};

inline constexpr int kParameterFieldCount = 10;

/// The one table of the parameters: everything the faces say about each field.
struct TParameterFieldInfo {
  TParameterField Field;
  std::string_view DefaultText;  // written with '.', the program's own notation
  bool IsInteger;
  std::string_view Name;   // the tools' name of the parameter: "--NAME", "--vary NAME"
  std::string_view Label;  // the main window's caption of its field
  std::string_view Help;   // the tools' description of the parameter, in their usage
};

/// The fields in reading order.
inline constexpr std::array<TParameterFieldInfo, kParameterFieldCount> kParameterFields = {{
    {TParameterField::ThetaStart, "1", false, "theta0", "starting value of theta",
     "starting value of theta, radians"},
    {TParameterField::OmegaStart, "1", false, "omega0", "starting value of omega",
     "starting value of omega, rad/s"},
    {TParameterField::DriveFrequency, "0.6666666", false, "frequency", "force frequency",
     "force frequency, rad/s"},
    {TParameterField::SectionPosition, "0", false, "position", "position within T: <0, 6.28>",
     "position within T: <0, 6.28>"},
    {TParameterField::QualityFactor, "2.00", false, "quality", "quality factor (1/dumping)",
     "quality factor (1/damping)"},
    {TParameterField::ForceAmplitude, "1.15", false, "amplitude", "force amplitude",
     "force amplitude"},
    {TParameterField::TotalSteps, "20000000", true, "steps", "total number of steps",
     "total number of steps (the run makes N + 1)"},
    {TParameterField::SkippedSteps, "2000", true, "skip", "No. of first steps ommited",
     "number of first steps omitted"},
    {TParameterField::PixelSize, "1", true, "pixel", "pixel dimension",
     "pixel dimension (half side of a square)"},
    {TParameterField::VerticalScale, "1", false, "scale", "vertical axis scale",
     "vertical axis scale"},
}};

/// A field's entry in kParameterFields.
constexpr const TParameterFieldInfo& FieldInfo(TParameterField field) {
  return kParameterFields[static_cast<std::size_t>(field)];
}
static_assert([] {
  for (std::size_t i = 0; i < kParameterFields.size(); ++i)
    if (static_cast<std::size_t>(kParameterFields[i].Field) != i) return false;
  return true;
}());

/// The tools' name of a field's parameter ("amplitude").
constexpr std::string_view ParameterName(TParameterField field) { return FieldInfo(field).Name; }

/// A field's default text, written with the current decimal separator so that it converts.
std::string DefaultFieldText(TParameterField field);

/// Where a run gets the current text of each field.
class TParameterSource {
 public:
  virtual ~TParameterSource() = default;
  virtual std::string ParameterText(TParameterField field) const = 0;
};

/// A field whose text does not convert, or whose value lies beyond the double range: the
/// conversion's own message, and the field.
class EFieldError : public ERuntimeError {
 public:
  EFieldError(TParameterField field, const ERuntimeError& cause)
      : ERuntimeError(cause.what()), field_(field) {}
  TParameterField Field() const { return field_; }

 private:
  TParameterField field_;
};

/// The ten texts of a run, indexed by TParameterField.
using TFieldTexts = std::array<std::string, kParameterFieldCount>;

/// The default texts, with the current decimal separator.
TFieldTexts DefaultFieldTexts();

/// Reads and converts the fields in order; the first text that does not convert (the
/// conversion's EConvertError) or a decimal value beyond the double range (EOverflow) ends the
/// reading with an EFieldError that names the field.
TRunParameters ReadRunParameters(const TParameterSource& source);
TRunParameters ReadRunParameters(const TFieldTexts& texts);

}  // namespace swaylab
