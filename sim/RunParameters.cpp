/*
 * Converts the ten field texts into a TRunParameters and supplies the default texts. Both reading
 * overloads share one sequence: texts held in an array are wrapped in a source, each text is
 * fetched and converted in turn, and a runtime error is rethrown with its field attached.
 */
#include "RunParameters.h"

#include "runtime/FloatEnvironment.h"
#include "runtime/NumberText.h"
#include "runtime/X87Math.h"

namespace swaylab {

std::string DefaultFieldText(TParameterField field) {
  // The table writes its numbers with "."; under a decimal comma "0.6666666" has to become
  // "0,6666666" before StrToFloat can take it.
  return WithDecimalSeparator(FieldInfo(field).DefaultText);
}

TFieldTexts DefaultFieldTexts() {
  TFieldTexts texts;
  for (const auto& info : kParameterFields)
    texts[static_cast<std::size_t>(info.Field)] = DefaultFieldText(info.Field);
  return texts;
}

namespace {

/// Converts to extended, then stores as a double (which may overflow).
double ReadDecimal(const TParameterSource& source, TParameterField field) {
  try {
    // The narrowing to double stays inside the try, so that a text that converts but exceeds the
    // double range, such as 1e400, is also reported with its field.
    return StoreDouble(StrToFloat(source.ParameterText(field)));
  } catch (const ERuntimeError& error) {
    throw EFieldError(field, error);
  }
}

std::int32_t ReadInteger(const TParameterSource& source, TParameterField field) {
  try {
    return StrToInt(source.ParameterText(field));
  } catch (const ERuntimeError& error) {
    throw EFieldError(field, error);
  }
}

class TTextSource final : public TParameterSource {
 public:
  // Keeps only a reference: the texts must outlive the source, as they do in ReadRunParameters,
  // where it lasts for one call.
  explicit TTextSource(const TFieldTexts& texts) : texts_(texts) {}
  std::string ParameterText(TParameterField field) const override {
    return texts_[static_cast<std::size_t>(field)];
  }

 private:
  const TFieldTexts& texts_;
};

}  // namespace

TRunParameters ReadRunParameters(const TParameterSource& source) {
  // The conversions compute in extended precision, under the program's control word.
  const TX87ControlScope controlWord;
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

TRunParameters ReadRunParameters(const TFieldTexts& texts) {
  return ReadRunParameters(TTextSource(texts));
}

}  // namespace swaylab
