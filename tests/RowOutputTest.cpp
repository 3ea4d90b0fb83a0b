/*
 * Calls the entry functions of the section and sweep tools directly and checks where their rows
 * and measures end up, and which status and message come back when an output fails. Tools() pairs
 * each entry with a short run, RunTool adds a test's own options, and the captured status, output
 * and error text are then checked. Files go into a temporary folder made for the test, while
 * /dev/full, a Linux device that refuses every write, plays the full disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "WorkingFolder.h"
#include "tools/section/SectionTool.h"
#include "tools/sweep/SweepTool.h"

namespace swaylab {
namespace {

using test::ReadFile;

using test::TToolResult;

using TToolEntry = std::function<int(int, const char* const*, std::FILE*, std::FILE*)>;

struct TTool {
  const char* Name;
  TToolEntry Entry;
  std::vector<std::string> Args;  // a short run
};

std::vector<TTool> Tools() {
  // The transport is static because the sweep's lambda refers to it after this function has
  // returned; a static also needs no capture.
  static TProcessTransport alone;
  return {
      {"swaylab-section", RunSectionTool, {"--steps", "300000"}},
      {"swaylab-sweep",
       [](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
         return RunSweepTool(argc, argv, out, err, alone);
       },
       {"--vary", "amplitude", "--from", "1", "--to", "1.5", "--count", "3", "--steps", "300000"}},
  };
}

TToolResult RunTool(const TTool& tool, std::vector<std::string> extra) {
  std::vector<std::string> args = tool.Args;
  // The options of the test follow the tool's own, in a copy, so the same TTool can be run again
  // with others.
  args.insert(args.end(), extra.begin(), extra.end());
  return test::RunToolEntry(tool.Entry, tool.Name, args);
}

TEST(RowOutput, OutputFileHoldsTheBytesOfStandardOutput) {
  for (const TTool& tool : Tools()) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("rows.csv").toStdString();
    // The rows come from two separate runs, so the comparison below also needs the tool to give
    // the same bytes each time.
    const TToolResult toStdout = RunTool(tool, {});
    const TToolResult toFile = RunTool(tool, {"--output", path});
    ASSERT_EQ(toFile.Status, 0) << tool.Name << toFile.Err;
    EXPECT_EQ(toFile.Out, "") << tool.Name;
    // Two empty outputs would be equal too, so a minimum size proves that there were rows to
    // compare.
    EXPECT_GT(toStdout.Out.size(), 1000u) << tool.Name;
    EXPECT_EQ(ReadFile(path), toStdout.Out) << tool.Name;
  }
}

struct TBadOutput {
  const char* Name;
  // A function builds the arguments because the temporary folder's path is known only once the
  // case runs.
  std::function<std::vector<std::string>(const std::string& folder)> Args;
  int Status;
  // Only a part of the error text, as the second case's full path starts with a folder name that
  // changes from run to run.
  const char* Message;
};

TEST(RowOutput, RowsThatCannotBeWrittenAreReportedWithTheReason) {
  const TBadOutput cases[] = {
      {"a full device",
       [](const std::string&) {
         return std::vector<std::string>{"--output", "/dev/full"};
       },
       1, "cannot write the rows to '/dev/full': No space left on device"},
      {"a missing folder",
       [](const std::string& folder) {
         return std::vector<std::string>{"--output", folder + "/no/rows.csv"};
       },
       1, "/no/rows.csv': No such file or directory"},
  };
  for (const TTool& tool : Tools()) {
    for (const auto& c : cases) {
      QTemporaryDir dir;
      const TToolResult r = RunTool(tool, c.Args(dir.path().toStdString()));
      EXPECT_EQ(r.Status, c.Status) << tool.Name << ", " << c.Name;
      EXPECT_NE(r.Err.find(c.Message), std::string::npos) << tool.Name << ", " << c.Name << r.Err;
      EXPECT_EQ(r.Out, "") << tool.Name << ", " << c.Name;
    }
  }
}

/// Outputs that the checks before the run refuse (the table of OutputOptionsTest.cpp) stop
/// each tool before it runs or writes anything.
TEST(RowOutput, RefusedOutputsStopTheToolBeforeItWritesAnything) {
  for (const TTool& tool : Tools()) {
    QTemporaryDir dir;
    // The lambda ends the life of `working` as soon as the tool returns, before the folder is
    // inspected and removed.
    const TToolResult r = [&] {
      const test::TWorkingFolder working(dir.path().toStdString());
      return RunTool(tool, {"--output", "r.csv", "--measures", "./r.csv", "--png", "p.png",
                            "--metadata", "d.json"});
    }();
    // Refused options give status 2, whereas a failed write in the tests above gives 1.
    EXPECT_EQ(r.Status, 2) << tool.Name;
    EXPECT_EQ(r.Err, std::string(tool.Name) +
                         ": --output 'r.csv' and --measures './r.csv' name the same file: the "
                         "measures would overwrite the rows\n");
    EXPECT_EQ(r.Out, "") << tool.Name;
    // Hidden and system entries are counted as well, so a leftover dot file or broken link would
    // also fail the check.
    EXPECT_TRUE(QDir(dir.path())
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        << tool.Name;
  }
}

/// Once the rows cannot be written, the sweep runs no further value: a second value of a
/// billion steps would otherwise run for more than a minute.
TEST(RowOutput, TheSweepStopsOnceItsRowsCannotBeWritten) {
  TProcessTransport alone;
  // With no steps skipped, the first value's run of ten steps already has rows to write, so the
  // full device is met before the long values begin.
  const TToolResult r =
      test::RunToolEntry([&](int argc, const char* const* argv, std::FILE* out,
                             std::FILE* err) { return RunSweepTool(argc, argv, out, err, alone); },
                         "swaylab-sweep",
                         {"--vary", "steps", "--from", "10", "--to", "2000000000", "--count", "3",
                          "--skip", "0", "--threads", "1", "--output", "/dev/full"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("No space left on device"), std::string::npos) << r.Err;
}

/// The measures go to their own file; the rows stay as they are without them, and a file that
/// cannot take the measures is told with the reason, after all the rows.
TEST(RowOutput, MeasuresGoToTheirOwnFileAndLoseNoRows) {
  const std::vector<std::string> run = {"--steps", "300000", "--skip", "100000"};
  const TToolResult plain = test::RunToolEntry(RunSectionTool, "swaylab-section", run);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  struct TCase {
    std::string Path;
    int Status;
    const char* Message;
  };
  // The empty message of the first case is found in any text, so that case rests on its status and
  // on the file read after the loop.
  const TCase cases[] = {
      {folder + "/measures.csv", 0, ""},
      {"/dev/full", 1, "cannot write the measures '/dev/full': No space left on device"},
      {folder + "/no/measures.csv", 1, "No such file or directory"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--measures", c.Path});
    const TToolResult r = test::RunToolEntry(RunSectionTool, "swaylab-section", args);
    EXPECT_EQ(r.Status, c.Status) << c.Path << r.Err;
    // Standard output must equal the baseline run's even when the measures fail, so that failure
    // may neither cut off nor add to the rows.
    EXPECT_EQ(r.Out, plain.Out) << c.Path;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << c.Path << r.Err;
  }
  const std::string measures = ReadFile(folder + "/measures.csv");
  EXPECT_EQ(measures.substr(0, measures.find('\n')),
            "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods");
  // Two line ends mean the header and a single row, each closed by its own newline.
  EXPECT_EQ(std::count(measures.begin(), measures.end(), '\n'), 2);
}

/// A run whose texts do not convert runs nothing, and its measures say so in a row, as a
/// sweep's value that does not convert does.
TEST(RowOutput, ARunThatDoesNotConvertGetsARowOfNoMeasures) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("m.csv").toStdString();
  const TToolResult r = test::RunToolEntry(RunSectionTool, "swaylab-section",
                                           {"--quality", "two", "--measures", path});
  EXPECT_EQ(r.Status, 1) << r.Err;
  // Unmeasured numbers read nan, while the period and the count of measured periods read 0 and the
  // verdict is a word, so the row still fills all eight columns.
  EXPECT_EQ(ReadFile(path),
            "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods\n"
            "nan,nan,nan,nan,0,nan,undetermined,0\n");
}

}  // namespace
}  // namespace swaylab
