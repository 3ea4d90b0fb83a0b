#include "RunParameters.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/X87Math.h"

namespace swaylab {

const std::array<TParameterFieldInfo, kParameterFieldCount> kParameterFields = {{
    {TParameterField::ThetaStart, "1", false},
    {TParameterField::OmegaStart, "1", false},
    {TParameterField::DriveFrequency, "0.6666666", false},
    {TParameterField::SectionPosition, "0", false},
    {TParameterField::QualityFactor, "2.00", false},
    {TParameterField::ForceAmplitude, "1.15", false},
    {TParameterField::TotalSteps, "20000000", true},
    {TParameterField::SkippedSteps, "2000", true},
    {TParameterField::PixelSize, "1", true},
    {TParameterField::VerticalScale, "1", false},
}};

std::string DefaultFieldText(TParameterField field) {
  for (const auto& info : kParameterFields)
    if (info.Field == field) return WithDecimalSeparator(info.DefaultText);
  return {};
}

namespace {

/// Converts to extended, then stores as a double (which may overflow).
double ReadDecimal(const TParameterSource& source, TParameterField field) {
  return StoreDouble(StrToFloat(source.ParameterText(field)));
}

std::int32_t ReadInteger(const TParameterSource& source, TParameterField field) {
  return StrToInt(source.ParameterText(field));
}

}  // namespace

TRunParameters ReadRunParameters(const TParameterSource& source) {
  using F = TParameterField;
  TRunParameters p;
  // One statement per field, so that the fields are read and converted strictly in this order.
  p.ThetaStart = ReadDecimal(source, F::ThetaStart);
  p.OmegaStart = ReadDecimal(source, F::OmegaStart);
  p.DriveFrequency = ReadDecimal(source, F::DriveFrequency);
  p.SectionPosition = ReadDecimal(source, F::SectionPosition);
  p.QualityFactor = ReadDecimal(source, F::QualityFactor);
  p.ForceAmplitude = ReadDecimal(source, F::ForceAmplitude);
  p.TotalSteps = ReadInteger(source, F::TotalSteps);
  p.SkippedSteps = ReadInteger(source, F::SkippedSteps);
  p.PixelSize = ReadInteger(source, F::PixelSize);
  p.VerticalScale = ReadDecimal(source, F::VerticalScale);
  return p;
}

}  // namespace swaylab
