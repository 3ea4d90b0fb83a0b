// The tools on the equation's engine (--engine ode): their rows and measures are RunOde's, their
// faults keep the rows before them, their record remakes the same rows, and every misuse of the
// engine's options is told by name before anything runs.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <charconv>
#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "ToolRunner.h"
#include "ode/OdeGroup.h"
#include "sim/RunMeasures.h"
#include "tools/section/SectionTool.h"
#include "tools/sweep/SweepTool.h"

namespace swaylab {
namespace {

using test::TToolResult;

// Returns the exit status and the two output streams apart, so a test can check the rows and the
// messages separately.
TToolResult Section(const std::vector<std::string>& args) {
  return test::RunToolEntry(RunSectionTool, "swaylab-section", args);
}

TToolResult Sweep(const std::vector<std::string>& args) {
  TProcessTransport alone;
  return test::RunToolEntry(
      [&](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
        // The transport is a fifth argument that the runner's four-argument call has no place for,
        // so the lambda supplies it. It is held by reference and lives until the run has returned.
        return RunSweepTool(argc, argv, out, err, alone);
      },
      "swaylab-sweep", args);
}

/// The rows of a CSV after its header, as numbers: the cells from `firstCell` on.
std::vector<std::vector<double>> Numbers(const std::string& csv, std::size_t firstCell = 0) {
  std::vector<std::vector<double>> rows;
  // With no line break in the text, find gives npos and the sum wraps to 0; the loop then finds no
  // line end either, and the result is empty.
  std::size_t start = csv.find('\n') + 1, end;
  // A line counts once its line break is there, so an unfinished last line is left out.
  while ((end = csv.find('\n', start)) != std::string::npos) {
    std::vector<double> cells;
    const char* p = csv.data() + start;
    for (std::size_t cell = 0; p < csv.data() + end; ++cell) {
      double value = 0;
      // Parsing does not depend on the locale and gives the nearest double, which lets the tests
      // compare cells with ==.
      const auto parsed = std::from_chars(p, csv.data() + end, value);
      EXPECT_EQ(parsed.ec, std::errc()) << csv.substr(start, end - start);
      // The cells before `firstCell` are still parsed, so they must be numbers as well.
      if (cell >= firstCell) cells.push_back(value);
      // After the last cell this points past the line break and ends the loop. A cell that cannot
      // be parsed leaves ptr where it was, so the step of one keeps the loop moving after the
      // failure is reported.
      p = parsed.ptr + 1;  // past the comma
    }
    rows.push_back(std::move(cells));
    start = end + 1;
  }
  return rows;
}

/// RunOde's rows for the default fields with these changed, as the tools write their cells.
struct TOdeRows {
  std::vector<std::vector<double>> Rows;
  TOdeRunEnd End;
};

TOdeRows RunOdeRows(const std::vector<std::pair<TParameterField, std::string>>& fields,
                    int stepsPerPeriod) {
  test::TFieldTable table;
  // The fields are set from text, as on the command line, so both sides start from the same
  // digits.
  for (const auto& [field, text] : fields) table.Set(field, text);
  test::TRecordingObserver observer;
  TOdeRows result;
  // The empty token cannot request a stop, and the last argument asks for the measures.
  result.End = RunOde(table.Parameters(), stepsPerPeriod, observer, {}, true);
  // The whole numbers become doubles so that a row compares as one vector with the parsed cells.
  // The order here must follow the CSV's columns.
  for (const TSectionStep& s : observer.SectionSteps)
    result.Rows.push_back({double(s.StepIndex), s.SectionTime, s.Theta, s.Omega, s.ThetaPlot,
                           double(s.PixelX), double(s.PixelY)});
  return result;
}

TEST(OdeTools, TheSectionToolWritesRunOdesRowsAndMeasures) {
  QTemporaryDir dir;
  const std::string measures = dir.filePath("m.csv").toStdString();
  const TToolResult r = Section({"--engine", "ode", "--steps-per-period", "120", "--amplitude",
                                 "1.5", "--steps", "10000000", "--measures", measures});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TOdeRows expected = RunOdeRows(
      {{TParameterField::ForceAmplitude, "1.5"}, {TParameterField::TotalSteps, "10000000"}}, 120);
  // Keeps the equality below from passing on empty or very short lists.
  ASSERT_GT(expected.Rows.size(), 50u);
  EXPECT_EQ(Numbers(r.Out), expected.Rows);
  // Checked before the dereference below, which is undefined for an empty optional.
  ASSERT_TRUE(expected.End.Measures.has_value());
  // The expected text is built with the library's own header and row functions, so this compares
  // the measured values and the file's layout of one header and one row, not the number format
  // itself.
  std::string text = MeasuresCsvHeader();
  AppendMeasuresRow(text, *expected.End.Measures);
  EXPECT_EQ(test::ReadFile(measures), text);
}

TEST(OdeTools, EachSweepValuesRowsAreRunOdes) {
  const TToolResult r =
      Sweep({"--engine", "ode", "--steps-per-period", "64", "--vary", "amplitude", "--from", "1.2",
             "--to", "1.5", "--count", "2", "--steps", "5000000", "--threads", "2"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::vector<std::vector<double>> expected;
  // Two values from 1.2 to 1.5 are just the two ends. Their rows are expected in the order of the
  // values, whichever thread finishes first.
  for (const char* amplitude : {"1.2", "1.5"}) {
    const auto rows = RunOdeRows(
        {{TParameterField::ForceAmplitude, amplitude}, {TParameterField::TotalSteps, "5000000"}},
        64);
    ASSERT_GT(rows.Rows.size(), 50u);
    expected.insert(expected.end(), rows.Rows.begin(), rows.Rows.end());
  }
  // The first cell of a sweep's row is skipped, since RunOde's rows have no such column; the other
  // cells must match.
  EXPECT_EQ(Numbers(r.Out, 1), expected);
}

TEST(OdeTools, AFaultIsToldWithItsStepAndTheRowsBeforeItStay) {
  // Negative damping swings up until θ' overflows; a frequency of 0 has no drive period.
  const TToolResult blowUp =
      Section({"--engine", "ode", "--steps-per-period", "16", "--quality", "-0.5", "--skip", "0"});
  // A fault during the run gives status 1; a usage error gives 2, as tested further down.
  EXPECT_EQ(blowUp.Status, 1);
  const TOdeRows expected = RunOdeRows(
      {{TParameterField::QualityFactor, "-0.5"}, {TParameterField::SkippedSteps, "0"}}, 16);
  ASSERT_EQ(expected.End.Ending, TRunEnding::Faulted);
  // With no steps skipped there are rows before the fault, so the comparison of rows below has
  // something to check.
  ASSERT_FALSE(expected.Rows.empty());
  EXPECT_EQ(blowUp.Err, "the equation's step " + std::to_string(expected.End.FaultStep) + ": " +
                            expected.End.Fault + ".\n");
  EXPECT_EQ(Numbers(blowUp.Out), expected.Rows);

  const TToolResult still = Section({"--engine", "ode", "--frequency", "0"});
  EXPECT_EQ(still.Status, 1);
  // Searching backwards from position 0 can match just at the start, so this tests the prefix.
  EXPECT_EQ(still.Err.rfind("the equation's step 0: ", 0), 0u) << still.Err;
  // Refused before the first step, so no data row follows the header that Numbers skips.
  EXPECT_EQ(Numbers(still.Out).size(), 0u);

  // In a sweep, the faulting value keeps its rows and the others run.
  const TToolResult sweep = Sweep({"--engine", "ode", "--vary", "frequency", "--from", "0", "--to",
                                   "0.6666666", "--count", "2", "--steps", "100000"});
  EXPECT_EQ(sweep.Status, 1);
  EXPECT_EQ(sweep.Err.rfind("value 0: ", 0), 0u) << sweep.Err;
  // The value 0 has no rows of its own, so these come from 0.6666666. Its period is about 9.42 s,
  // and 100000 steps of 0.0001 s cover 10 s, enough to reach a section.
  EXPECT_FALSE(Numbers(sweep.Out).empty());
}

TEST(OdeTools, TheRecordNamesTheEngineAndItsCommandRemakesTheRows) {
  QTemporaryDir dir;
  const std::string record = dir.filePath("d.json").toStdString();
  const std::vector<std::string> args = {"--engine", "ode", "--steps", "100000"};
  std::vector<std::string> withRecord = args;
  withRecord.insert(withRecord.end(), {"--metadata", record});
  const TToolResult section = Section(withRecord);
  ASSERT_EQ(section.Status, 0) << section.Err;
  const std::string json = test::ReadFile(record);
  // The arguments gave no steps per period, so the record must write out the default of 600. The
  // match includes the line breaks and indentation, so a change of the JSON layout fails here as
  // well.
  EXPECT_NE(json.find("\"engine\": \"ode\",\n    \"steps-per-period\": \"600\"\n"),
            std::string::npos)
      << json;
  const std::string commandKey = "\"command\": \"swaylab-section ";
  const std::size_t command = json.find(commandKey);
  ASSERT_NE(command, std::string::npos) << json;
  // The command's words are plain: split at spaces, they run the same rows.
  const std::string line =
      json.substr(command + commandKey.size(),
                  json.find('"', command + commandKey.size()) - command - commandKey.size());
  EXPECT_NE(line.find(" --engine ode --steps-per-period 600"), std::string::npos) << line;
  std::vector<std::string> words;
  // The last word has no space after it: end becomes npos, substr cuts the excess length at the
  // end of the line, and the loop's condition then stops it.
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1)
    words.push_back(line.substr(start, (end = line.find(' ', start)) - start));
  // Compared as text, so the repeated run must give the same bytes, header included.
  EXPECT_EQ(Section(words).Out, section.Out);

  // Writes to the same path as the section's record, so the check for 32 below also shows that the
  // earlier content, with its 600, was replaced.
  const TToolResult sweep =
      Sweep({"--engine", "ode", "--steps-per-period", "32", "--vary", "amplitude", "--from", "1",
             "--to", "1.5", "--count", "2", "--steps", "10000", "--metadata", record});
  ASSERT_EQ(sweep.Status, 0) << sweep.Err;
  const std::string sweepJson = test::ReadFile(record);
  EXPECT_NE(sweepJson.find("\"engine\": \"ode\",\n    \"steps-per-period\": \"32\"\n"),
            std::string::npos)
      << sweepJson;
  // The closing quote right after 32 requires the engine options to be the last words of the
  // command.
  EXPECT_NE(sweepJson.find("--engine ode --steps-per-period 32\""), std::string::npos) << sweepJson;
}

TEST(OdeTools, MisusedEngineOptionsAreUsageErrorsNamingTheOption) {
  const std::string exactPhase =
      "does not apply to --engine ode: the equation gives one row per drive period at the exact "
      "phase";
  // Each case pairs the options with a part of the expected message. 15 and 1000001 lie just
  // outside the range, and the steps option is refused both with the map engine named and with no
  // engine given.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--engine", "rk4"}, "--engine takes map or ode, not 'rk4'"},
      {{"--steps-per-period", "600"}, "--steps-per-period applies to --engine ode only"},
      {{"--engine", "map", "--steps-per-period", "600"},
       "--steps-per-period applies to --engine ode only"},
      {{"--engine", "ode", "--steps-per-period", "15"},
       "--steps-per-period: the steps per period must be a whole number from 16 to 1000000, "
       "not \"15\""},
      {{"--engine", "ode", "--steps-per-period", "1000001"}, "not \"1000001\""},
      {{"--engine", "ode", "--steps-per-period", "600.5"}, "not \"600.5\""},
      {{"--engine", "ode", "--steps-per-period", ""}, "not \"\""},
      {{"--engine", "ode", "--per-crossing"}, "--per-crossing " + exactPhase},
      {{"--engine", "ode", "--section", "cosine"}, "--section " + exactPhase},
  };
  // A complete set of sweep options, so that the error comes from the engine options added to it.
  const std::vector<std::string> sweep = {"--vary", "amplitude", "--from",  "1",
                                          "--to",   "2",         "--count", "2"};
  for (const auto& [args, message] : cases) {
    // A fresh copy for each case, or the options of earlier cases would pile up.
    std::vector<std::string> sweepArgs = sweep;
    sweepArgs.insert(sweepArgs.end(), args.begin(), args.end());
    for (const TToolResult& r : {Section(args), Sweep(sweepArgs)}) {
      EXPECT_EQ(r.Status, 2) << message;
      EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
      EXPECT_NE(r.Err.find("Usage: "), std::string::npos) << r.Err;
      // No output at all, not even a header: the options are refused before anything is written.
      EXPECT_EQ(r.Out, "");
    }
  }
}

TEST(OdeTools, HelpListsTheEngineOptions) {
  for (const TToolResult& r : {Section({"--help"}), Sweep({"--help"})}) {
    EXPECT_NE(r.Out.find("  --engine NAME     map (default): the program's classic numbers"),
              std::string::npos)
        << r.Out;
    // The line break straight after N requires the description to start on a line of its own.
    EXPECT_NE(r.Out.find("  --steps-per-period N\n"), std::string::npos) << r.Out;
  }
}

}  // namespace
}  // namespace swaylab
