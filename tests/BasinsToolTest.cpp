/*
 * Drives swaylab-basins through its entry function and checks the exit status, both output streams
 * and the files written. The tests hand argument texts to Basins, mostly kWada extended through
 * With, and read the resulting files back from a temporary directory of their own. Status 2 stands
 * for bad usage, 1 for a file that cannot be opened and 0 for success. Several expected numbers
 * follow from kWada's grid, so the two must change together.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "ToolRunner.h"
#include "tools/basins/BasinsPicture.h"
#include "tools/basins/BasinsTool.h"

namespace swaylab {
namespace {

using test::ReadFile;
using test::TToolResult;

// The transport is a local of the callback, so no run inherits state from an earlier one. The name
// given here is the one the usage and warning texts are searched for.
TToolResult Basins(const std::vector<std::string>& args) {
  return test::RunToolEntry(
      [](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
        TProcessTransport alone;
        return RunBasinsTool(argc, argv, out, err, alone);
      },
      "swaylab-basins", args);
}

// A grid of 12 gives the 144 label rows and the 34-pixel cells (408 / 12) expected below, and the
// record must quote the amplitude as the text "1.66". The ranges are left to the tool's defaults.
const std::vector<std::string> kWada = {"--quality",   "5",    "--frequency", "1",
                                        "--amplitude", "1.66", "--grid",      "12"};

// Takes `args` by value, so that kWada itself is never extended. Nothing is replaced: an option
// already in `args` would appear twice.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(BasinsTool, BadUsageIsToldByItsOptionAndRunsNothing) {
  // Each message is a fragment, so a case may stop where the wording does not matter, as after
  // "--steps-per-period: ". Among the edges: equal ends make no range; 1e400 overflows a double
  // when read; -1e308 and 1e308 are both finite, but their difference of 2e308 is not; and "a.png"
  // and "./a.png" differ as texts yet name one file.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--grid", "0"}, "--grid must be a whole number from 1 to 10000, not '0'"},
      {{"--grid", "100000"}, "--grid must be a whole number from 1 to 10000, not '100000'"},
      {{"--grid", "1.5"}, "--grid must be a whole number from 1 to 10000, not '1.5'"},
      {{"--theta-range", "1", "1"}, "--theta-range must run from a lower to a higher value"},
      {{"--omega-range", "4", "-4"}, "--omega-range must run from a lower to a higher value"},
      {{"--theta-range", "x", "1"}, "--theta-range: 'x' is not a number"},
      {{"--omega-range", "-1", "1e400"}, "--omega-range: '1e400' is not a finite number"},
      {{"--theta-range", "-1e308", "1e308"}, "--theta-range: the range is too wide to divide"},
      {{"--theta-range", "1"}, "option '--theta-range' needs 2 texts: --theta-range A B"},
      {{"--theta-range=1", "2"}, "option '--theta-range' needs 2 texts"},
      {{"--max-periods", "0"}, "--max-periods must be a whole number from 1 to 100000000"},
      {{"--threads", "0"}, "--threads must be a whole number from 1 to 1024, not '0'"},
      {{"--steps-per-period", "8"}, "--steps-per-period: "},
      {{"--quality", "0"}, "--quality must be above 0"},
      {{"--quality", "-5"}, "--quality must be above 0"},
      {{"--frequency", "0"}, "--frequency must not be 0"},
      {{"--amplitude", "1.6x"}, "--amplitude: '1.6x' is not a valid floating point value"},
      {{"--theta0", "1"}, "--theta0 does not apply to swaylab-basins: the grid gives the starts"},
      {{"--omega0", "1"}, "--omega0 does not apply to swaylab-basins"},
      {{"--steps", "100"}, "--steps does not apply to swaylab-basins"},
      {{"--png", "a.png", "--labels", "./a.png"}, "--png and --labels name the same file"},
      {{"--json", ""}, "--json needs a file name"},
      {{"--bogus", "1"}, "unknown option '--bogus'"},
  };
  for (const auto& [args, message] : cases) {
    const TToolResult r = Basins(args);
    EXPECT_EQ(r.Status, 2) << message;
    EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("Usage: swaylab-basins"), std::string::npos);
    // After a mistake the usage goes to the error stream, so a reader of the output gets nothing.
    // With --help it goes to the output instead.
    EXPECT_EQ(r.Out, "");
  }
  // The usage leaves out the parameters that do not apply.
  const TToolResult help = Basins({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.find("--theta0"), std::string::npos);
  EXPECT_NE(help.Out.find("--amplitude TEXT"), std::string::npos);
  EXPECT_NE(help.Out.find("--theta-range A B"), std::string::npos);
}

TEST(BasinsTool, AFileThatCannotBeWrittenIsToldBeforeTheRunAndLeavesNothingBehind) {
  QTemporaryDir dir;
  const std::string json = dir.filePath("basin.json").toStdString();
  for (const char* option : {"--png", "--labels", "--json"}) {
    // The folder is missing, so opening fails with the system's own "No such file or directory".
    // The option is part of the name, which ties the message to the right file.
    const std::string bad = std::string("/nonexistent-folder/") + option + ".out";
    std::vector<std::string> args = With(kWada, {option, bad});
    // A second, writable file is asked for beside the bad one, so that the check for "(missing)"
    // shows it was not left behind. When --json is itself the bad option, it cannot be given
    // again.
    if (std::string(option) != "--json") args = With(args, {"--json", json});
    const TToolResult r = Basins(args);
    EXPECT_EQ(r.Status, 1) << option;
    EXPECT_NE(r.Err.find("'" + bad + "': No such file or directory"), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(ReadFile(json), "(missing)");
  }
}

TEST(BasinsTool, TheFilesAreTheSameBytesOnOneTwoAndThreeThreads) {
  QTemporaryDir dir;
  std::vector<std::string> labels, records, pictures, summaries;
  for (const char* threads : {"1", "2", "3"}) {
    const std::string stem = dir.filePath(threads).toStdString();
    // The file names and thread counts differ between the runs, so equal bytes also mean that
    // neither finds its way into the records or the summary.
    const TToolResult r = Basins(With(kWada, {"--threads", threads, "--labels", stem + ".csv",
                                              "--json", stem + ".json", "--png", stem + ".png"}));
    ASSERT_EQ(r.Status, 0) << r.Err;
    labels.push_back(ReadFile(stem + ".csv"));
    records.push_back(ReadFile(stem + ".json"));
    pictures.push_back(ReadFile(stem + ".png"));
    summaries.push_back(r.Out);
  }
  for (const auto* files : {&labels, &records, &pictures, &summaries}) {
    EXPECT_EQ((*files)[1], (*files)[0]);
    EXPECT_EQ((*files)[2], (*files)[0]);
  }
  // The labels: a header, then 144 rows with theta0 fastest, at the cells' centres.
  const std::string& csv = labels[0];
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "theta0,omega0,label");
  // 12 x 12 rows and the header, each ended by a newline.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 145);
  const std::size_t second = csv.find('\n') + 1;
  // The centre of the first cell, not its edge: -π + (2π / 12) / 2 = -3.14159 + 0.26180 =
  // -2.87979.
  EXPECT_EQ(csv.substr(second, csv.find(',', second) - second), "-2.8797932657906435");
  std::set<std::string> seen;
  // `at` steps from one row's start to the next, and the label is the text between the row's last
  // comma and its newline. The loop ends because the last row has a newline too: one past it is
  // csv.size().
  for (std::size_t at = second; at < csv.size(); at = csv.find('\n', at) + 1)
    seen.insert(csv.substr(csv.rfind(',', csv.find('\n', at)) + 1,
                           csv.find('\n', at) - csv.rfind(',', csv.find('\n', at)) - 1));
  EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2"}));
  // The record: the fields the tool takes, the command that makes the same basin, the three
  // attractors and the diagnostics.
  const std::string& json = records[0];
  EXPECT_NE(json.find("\"program\": \"swaylab-basins\""), std::string::npos);
  // The quotes matter: they look for a field of that name, which the options in the recorded
  // command cannot match.
  EXPECT_EQ(json.find("\"theta0\""), std::string::npos);
  EXPECT_NE(json.find("\"amplitude\": \"1.66\""), std::string::npos);
  // The command spells out the default range that this run never gave, with 17 significant digits,
  // enough to read back the same double.
  EXPECT_NE(json.find("--grid 12 --theta-range -3.1415926535897931 3.1415926535897931"),
            std::string::npos);
  EXPECT_NE(json.find("{\"label\": 2, \"period\": 2, \"rotation\": 1,"), std::string::npos);
  // Labels count from 0, so a label 3 would be a fourth attractor.
  EXPECT_EQ(json.find("{\"label\": 3"), std::string::npos);
  EXPECT_NE(json.find("\"diagnostics\": {\"basin_entropy\": "), std::string::npos);
  EXPECT_NE(json.find("\"boundary_dimension\": "), std::string::npos);
  // The picture shows each attractor's colour.
  const QImage image(dir.filePath("1.png"));
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  for (int label : {0, 1, 2}) EXPECT_TRUE(colours.count(BasinColour(label))) << label;
}

/// The picture for print: a PNG of three times the pixels, each start's colour where it was, or
/// a PDF page of the picture's size holding the starts as a lossless image.
TEST(BasinsTool, PicturesForPrint) {
  QTemporaryDir dir;
  const std::string one = dir.filePath("one.png").toStdString();
  const std::string three = dir.filePath("three.png").toStdString();
  const std::string pdf = dir.filePath("b.pdf").toStdString();
  ASSERT_EQ(Basins(With(kWada, {"--png", one})).Status, 0);
  // --picture takes its format from the file's ending: PNG here, PDF in the next run.
  ASSERT_EQ(Basins(With(kWada, {"--picture", three, "--png-scale", "3"})).Status, 0);
  ASSERT_EQ(Basins(With(kWada, {"--picture", pdf})).Status, 0);
  const QImage small(QString::fromStdString(one)), large(QString::fromStdString(three));
  // Checked first so that the loops read no pixel outside the image. Each small pixel becomes a
  // block of 3 x 3 and the loops read its middle: column 80 covers 240 to 242, and 241 is read.
  ASSERT_EQ(large.size(), small.size() * 3);
  // The frame of 12 x 12 starts, 408 pixels wide, from (80, 50).
  for (int y = 0; y < 408; ++y)
    for (int x = 0; x < 408; ++x)
      ASSERT_EQ(large.pixel(3 * (80 + x) + 1, 3 * (50 + y) + 1), small.pixel(80 + x, 50 + y))
          << x << ", " << y;
  const std::string page = ReadFile(pdf);
  // PDF pages are measured in points of 1/72 inch, so 0.75 points a pixel means 96 pixels to the
  // inch.
  EXPECT_EQ(test::PdfPageSize(page), QSizeF(small.size()) * 0.75);
  EXPECT_NE(page.find("/Subtype /Image"), std::string::npos);
  // Lossy compression would blend neighbouring starts, and their colours are what tells the
  // attractors apart.
  EXPECT_FALSE(test::HasLossyImage(page));
}

/// A malformed SOURCE_DATE_EPOCH costs no file: the record bears the clock's date and a warning
/// says why, as the other tools do.
TEST(BasinsTool, AMalformedRecordDateIsToldAndTheRecordWritten) {
  QTemporaryDir dir;
  const std::string json = dir.filePath("b.json").toStdString();
  // Copied into a string because setenv may invalidate the pointer that getenv returned. An empty
  // variable and an unset one both become "" here, and both are unset afterwards.
  const std::string kept = std::getenv("SOURCE_DATE_EPOCH") ? std::getenv("SOURCE_DATE_EPOCH") : "";
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  const TToolResult r = Basins(With(kWada, {"--json", json}));
  // Put back straight after the run, since the environment is shared by every later test in this
  // process.
  kept.empty() ? unsetenv("SOURCE_DATE_EPOCH") : setenv("SOURCE_DATE_EPOCH", kept.c_str(), 1);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Err.find("swaylab-basins: warning: SOURCE_DATE_EPOCH 'soon' is not a whole number"),
            std::string::npos)
      << r.Err;
  // Just the field's presence is checked, as the clock's date changes from day to day.
  EXPECT_NE(ReadFile(json).find("\"date\": "), std::string::npos);
}

}  // namespace
}  // namespace swaylab
