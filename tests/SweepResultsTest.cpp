#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "sweep/SweepResults.h"
#include "sweep/SweepSettings.h"

namespace swaylab {
namespace {

TSweepSettings SweepOf(const char* from, const char* to, int count) {
  TSweepSettings settings;
  settings.From = from;
  settings.To = to;
  settings.Count = count;
  settings.Texts = DefaultFieldTexts();
  settings.Texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "100000";
  return settings;
}

struct TBadSweepCase {
  const char* Name;
  const char* From;
  const char* To;
  TParameterField FixedField;  // given FixedText; the varied field (amplitude) keeps "x"
  const char* FixedText;
  const char* Error;  // "From", "To", "Step" or "Field"
};

void PrintTo(const TBadSweepCase& c, std::ostream* out) { *out << c.Name; }

class BadSweep : public testing::TestWithParam<TBadSweepCase> {};

// The first setting that does not convert is named, in the order a sweep reads them: the
// bounds, the step between values, then the fixed fields (not the varied one's own text).
TEST_P(BadSweep, NamesTheFirstSettingThatDoesNotConvert) {
  const TBadSweepCase& c = GetParam();
  TSweepSettings settings = SweepOf(c.From, c.To, 3);
  settings.Texts[static_cast<std::size_t>(TParameterField::ForceAmplitude)] = std::string(1, 'x');
  settings.Texts[static_cast<std::size_t>(c.FixedField)] = c.FixedText;
  const char* error = "none";
  try {
    TCheckedSweep sweep(settings);
  } catch (const ESweepBoundError& e) {
    error = e.Bound() == TSweepBound::From ? "From" : e.Bound() == TSweepBound::To ? "To" : "Step";
  } catch (const EFieldError& e) {
    EXPECT_EQ(e.Field(), c.FixedField);
    error = "Field";
  }
  EXPECT_STREQ(error, c.Error);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BadSweep,
    testing::Values(
        TBadSweepCase{"Good", "1.1", "1.2", TParameterField::QualityFactor, "2", "none"},
        TBadSweepCase{"From", "1.1x", "y", TParameterField::QualityFactor, "q", "From"},
        TBadSweepCase{"To", "1.1", "y", TParameterField::QualityFactor, "q", "To"},
        TBadSweepCase{"Step", "-1e308", "1e308", TParameterField::QualityFactor, "q", "Step"},
        TBadSweepCase{"Field", "1.1", "1.2", TParameterField::QualityFactor, "q", "Field"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CheckedSweep, GivesEachValueItsTextInTheVariedField) {
  const TCheckedSweep sweep(SweepOf("1", "2", 3));
  EXPECT_EQ(sweep.Text(1), "1.5");
  EXPECT_EQ(sweep.Texts(2)[static_cast<std::size_t>(TParameterField::ForceAmplitude)], "2");
  EXPECT_EQ(sweep.Texts(2)[static_cast<std::size_t>(TParameterField::TotalSteps)], "100000");
}

/// Results whose rows store is made to spill at once into a folder that does not exist:
/// saving their rows is an error, never a file with rows missing.
TEST(SweepResults, RowsThatCannotBeKeptMakeSavingThemAnError) {
  const char* previous = std::getenv("TMPDIR");
  const std::string kept = previous != nullptr ? previous : "";
  setenv("TMPDIR", "/nonexistent-folder", 1);
  const TCheckedSweep sweep(SweepOf("1.1", "1.2", 2));
  TSweepResults results(sweep, TRowKeeping::Kept, 10);
  for (int k = 0; k < 2; ++k) results.Add(RunValue(sweep.Texts(k), {.Measure = true}));
  if (previous != nullptr)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(results.RowsError(),
            "the rows could not be kept: cannot make a temporary file in '/nonexistent-folder': "
            "No such file or directory");
  bool wrote = false;
  EXPECT_FALSE(results.WriteRowsCsv([&](const std::string&) { return wrote = true; }));
  EXPECT_FALSE(wrote);
  // The summaries and measures are whole all the same.
  ASSERT_EQ(results.Done(), 2);
  EXPECT_GT(results.Summaries()[1].Rows, 0u);
  EXPECT_TRUE(results.Summaries()[1].Measures.has_value());
}

/// Results that only count the rows (swaylab-sweep's picture) keep the summaries and measures
/// of results that keep them, and refuse to save rows they do not have.
TEST(SweepResults, CountedRowsAreNeverSavedAsIfThereWereNone) {
  const TCheckedSweep sweep(SweepOf("1.1", "1.2", 2));
  TSweepResults counted(sweep, TRowKeeping::CountedOnly), kept(sweep);
  for (int k = 0; k < 2; ++k) {
    const TValueResult result = RunValue(sweep.Texts(k), {.Measure = true});
    counted.Add(result);
    kept.Add(result);
  }
  EXPECT_EQ(counted.RowsError(), "the rows were not kept");
  EXPECT_FALSE(counted.WriteRowsCsv([](const std::string&) { return true; }));
  ASSERT_EQ(counted.Done(), 2);
  EXPECT_GT(counted.Summaries()[1].Rows, 0u);
  EXPECT_EQ(counted.Summaries()[1].Rows, kept.Summaries()[1].Rows);
  EXPECT_EQ(counted.MeasuresCsv(), kept.MeasuresCsv());
}

}  // namespace
}  // namespace swaylab
