/*
 * Checks how the texts of the parameter fields become a TRunParameters. TFieldTable stands in for
 * the input form: it starts with the default texts, takes replacements through Set and logs each
 * field that ReadRunParameters asks for. That log shows the reading order and where reading ended
 * after an EFieldError.
 */
#include <gtest/gtest.h>

#include "RecordingObserver.h"
#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::TFieldTable;

TEST(RunParameters, DefaultTextsConvert) {
  TFieldTable view;
  const TRunParameters p = ReadRunParameters(view);
  EXPECT_EQ(p.ThetaStart, 1.0);
  EXPECT_EQ(p.OmegaStart, 1.0);
  EXPECT_EQ(p.DriveFrequency, 0.6666666);
  EXPECT_EQ(p.SectionPosition, 0.0);
  EXPECT_EQ(p.QualityFactor, 2.0);
  EXPECT_EQ(p.ForceAmplitude, 1.15);
  EXPECT_EQ(p.TotalSteps, 20000000);
  EXPECT_EQ(p.SkippedSteps, 2000);
  EXPECT_EQ(p.PixelSize, 1);
  EXPECT_EQ(p.VerticalScale, 1.0);
}

// The order matters to the user because the first bad field is the one reported.
TEST(RunParameters, FieldsAreReadInTheirOrder) {
  TFieldTable view;
  ReadRunParameters(view);
  const std::vector<F> order = {
      F::ThetaStart,     F::OmegaStart, F::DriveFrequency, F::SectionPosition, F::QualityFactor,
      F::ForceAmplitude, F::TotalSteps, F::SkippedSteps,   F::PixelSize,       F::VerticalScale};
  EXPECT_EQ(view.FieldsRead, order);
}

struct TBadField {
  F Field;
  const char* Text;
  const char* Message;
  // Counts the bad field itself: QualityFactor is fifth in the order, so its overflow leaves 5 in
  // the log.
  std::size_t FieldsRead;
};

TEST(RunParameters, FirstBadFieldEndsTheReading) {
  // Integers are stricter than floating point values: '2000 ' fails for its trailing blank, while
  // '  -2.5  ' converts in the test further down. Messages quote the text unchanged, blanks
  // included.
  const TBadField cases[] = {
      {F::ThetaStart, "", "'' is not a valid floating point value", 1},
      {F::DriveFrequency, " 0.6x ", "' 0.6x ' is not a valid floating point value", 3},
      {F::TotalSteps, "1.5", "'1.5' is not a valid integer value", 7},
      {F::SkippedSteps, "2000 ", "'2000 ' is not a valid integer value", 8},
      {F::PixelSize, "", "'' is not a valid integer value", 9},
      {F::VerticalScale, "one", "'one' is not a valid floating point value", 10},
      {F::QualityFactor, "1E400", "Floating point overflow", 5},
  };
  for (const auto& c : cases) {
    TFieldTable view;
    view.Set(c.Field, c.Text);
    // A later field is bad too: only the first one is reported.
    if (c.Field != F::VerticalScale) view.Set(F::VerticalScale, "also bad");
    try {
      ReadRunParameters(view);
      ADD_FAILURE() << c.Text;
    } catch (const EFieldError& error) {
      EXPECT_STREQ(error.what(), c.Message);
      EXPECT_EQ(error.Field(), c.Field) << c.Text;
      EXPECT_EQ(view.FieldsRead.size(), c.FieldsRead) << c.Text;
    }
  }
}

// Conversion checks syntax, not sense, so the run itself must cope with a negative step count or a
// zero quality factor. '$7D0' is hexadecimal, 7 * 256 + 13 * 16 = 2000. A number too small for a
// double becomes 0, whereas one too large is an error.
TEST(RunParameters, ValuesAreNotRangeChecked) {
  TFieldTable view;
  view.Set(F::TotalSteps, "-5").Set(F::QualityFactor, "0").Set(F::SectionPosition, "100");
  view.Set(F::SkippedSteps, "$7D0").Set(F::ThetaStart, "  -2.5  ").Set(F::ForceAmplitude, "1e-400");
  const TRunParameters p = ReadRunParameters(view);
  EXPECT_EQ(p.TotalSteps, -5);
  EXPECT_EQ(p.QualityFactor, 0.0);
  EXPECT_EQ(p.SectionPosition, 100.0);
  EXPECT_EQ(p.SkippedSteps, 2000);
  EXPECT_EQ(p.ThetaStart, -2.5);
  EXPECT_EQ(p.ForceAmplitude, 0.0);
}

// With a comma set, '0,6666666' is the valid form and a text with a point is refused.
TEST(RunParameters, DefaultsConvertWithACommaSeparator) {
  SetDecimalSeparator(',');
  TFieldTable view;
  for (const auto& info : kParameterFields)
    view.Set(info.Field, WithDecimalSeparator(info.DefaultText));
  EXPECT_EQ(ReadRunParameters(view).DriveFrequency, 0.6666666);
  view.Set(F::QualityFactor, "2.00");
  EXPECT_THROW(ReadRunParameters(view), EFieldError);
  // Puts the point back for the tests that follow.
  SetDecimalSeparator('.');
}

}  // namespace
}  // namespace swaylab
