#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "cli/SectionTool.h"
#include "platform/runtime/NumberText.h"
#include "sweep/SweepTool.h"

namespace swaylab {
namespace {

using test::TToolResult;

TToolResult Sweep(std::vector<std::string> args) {
  TSweepTransport alone;
  return test::RunToolEntry(
      [&](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
        return RunSweepTool(argc, argv, out, err, alone);
      },
      "swaylab-sweep", args);
}

TToolResult Section(std::vector<std::string> args) {
  return test::RunToolEntry(RunSectionTool, "swaylab-section", args);
}

/// The rows after the header, each line with its newline.
std::vector<std::string> Rows(const std::string& csv) {
  std::vector<std::string> rows;
  std::size_t start = csv.find('\n') + 1, end;
  while ((end = csv.find('\n', start)) != std::string::npos)
    rows.push_back(csv.substr(start, end + 1 - start)), start = end + 1;
  return rows;
}

struct TSweepCase {
  const char* Name;
  std::vector<std::string> Args;  // without the values
  std::string Vary;
  std::vector<std::string> ValueTexts;  // the texts swaylab-section gets for the same runs
};

TEST(SweepTool, EachValuesRowsAreTheSectionToolsForTheSameTexts) {
  const TSweepCase cases[] = {
      {"amplitude",
       {"--from", "1.0", "--to", "1.5", "--count", "3", "--steps", "200000", "--skip", "0"},
       "amplitude",
       {"1", "1.25", "1.5"}},
      {"steps, an integer",
       {"--from", "1000", "--to", "2999", "--count", "4", "--skip", "0"},
       "steps",
       {"1000", "1666", "2333", "2999"}},  // 1666.33, 2332.67 round to the nearest
      {"position, per crossing",
       {"--from", "0", "--to", "3.14159265", "--count", "2", "--steps", "400000", "--per-crossing"},
       "position",
       {"0", "3.14159265"}},
      {"one value",
       {"--from", "0.7", "--to", "9", "--count", "1", "--steps", "100000"},
       "frequency",
       {"0.7"}},
      // A drive frequency of 0 puts every step on the section: more rows than a value keeps
      // in memory, the rest in its temporary file.
      {"rows beyond memory",
       {"--from", "1", "--to", "1.1", "--count", "2", "--steps", "100000", "--skip", "0",
        "--frequency", "0"},
       "amplitude",
       {"1", "1.1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--vary", c.Vary});
    const TToolResult sweep = Sweep(args);
    ASSERT_EQ(sweep.Status, 0) << c.Name << ": " << sweep.Err;
    EXPECT_EQ(sweep.Out.substr(0, sweep.Out.find('\n')),
              "value,step,time,theta,omega,theta_plot,pixel_x,pixel_y");
    std::vector<std::string> expected;
    for (const std::string& value : c.ValueTexts) {
      std::vector<std::string> sectionArgs;
      for (std::size_t i = 0; i < c.Args.size(); ++i) {
        const std::string& arg = c.Args[i];
        if (arg == "--from" || arg == "--to" || arg == "--count") {
          ++i;
          continue;
        }
        sectionArgs.push_back(arg);
      }
      sectionArgs.insert(sectionArgs.end(), {"--" + c.Vary, value});
      const TToolResult section = Section(sectionArgs);
      ASSERT_EQ(section.Status, 0) << c.Name;
      for (const std::string& row : Rows(section.Out)) expected.push_back(value + "," + row);
    }
    EXPECT_GT(expected.size(), c.ValueTexts.size()) << c.Name;
    EXPECT_EQ(Rows(sweep.Out), expected) << c.Name;
  }
}

TEST(SweepTool, TheBytesDoNotDependOnTheThreads) {
  const std::vector<std::string> args = {"--vary",  "amplitude", "--from",  "1.0",
                                         "--to",    "1.5",       "--count", "9",
                                         "--steps", "150000",    "--skip",  "0"};
  std::vector<std::string> one = args, two = args, five = args;
  one.insert(one.end(), {"--threads", "1"});
  two.insert(two.end(), {"--threads", "2"});
  five.insert(five.end(), {"--threads", "5"});
  const TToolResult a = Sweep(one), b = Sweep(two), c = Sweep(five);
  EXPECT_EQ(a.Status, 0);
  EXPECT_EQ(a.Out, b.Out);
  EXPECT_EQ(a.Out, c.Out);
}

TEST(SweepTool, AFaultingValueKeepsItsRowsAndTheSweepGoesOn) {
  // Quality -2, 0, 2: the middle value divides by zero in its first step.
  const TToolResult r = Sweep({"--vary", "quality", "--from", "-2", "--to", "2", "--count", "3",
                               "--steps", "3000", "--skip", "0", "--threads", "2"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "value 0: Floating point division by zero.\n");
  const auto rows = Rows(r.Out);
  ASSERT_EQ(rows.size(), 42u);  // 21 section steps for each of -2 and 2
  EXPECT_EQ(rows.front().substr(0, 3), "-2,");
  EXPECT_EQ(rows.back().substr(0, 2), "2,");
  // A text that does not convert is a value's fault too.
  const TToolResult huge =
      Sweep({"--vary", "steps", "--from", "1000", "--to", "3e9", "--count", "2", "--skip", "0"});
  EXPECT_EQ(huge.Status, 1);
  EXPECT_EQ(huge.Err, "value 3000000000: '3000000000' is not a valid integer value.\n");
  EXPECT_EQ(Rows(huge.Out).size(), 21u);  // steps 0 to 20 of the first value
}

TEST(SweepTool, ValuesReadTheUsersSeparatorAndWriteAPoint) {
  SetDecimalSeparator(',');
  const TToolResult r = Sweep({"--vary", "amplitude", "--from", "1", "--to", "1,5", "--count", "2",
                               "--steps", "100", "--skip", "0", "--frequency", "0,6666666"});
  SetDecimalSeparator('.');
  EXPECT_EQ(r.Status, 0) << r.Err;
  const auto rows = Rows(r.Out);
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_EQ(rows[21].substr(0, 11), "1.5,0,0.000");
}

TEST(SweepTool, BadUsageExitsWithTwo) {
  const std::vector<std::string> range = {"--from", "1", "--to", "2", "--count", "3"};
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--vary", "gravity", "--from", "1", "--to", "2", "--count", "3"},
       "'gravity' is not a parameter to vary"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "0"},
       "the count must be a whole number of at least 1, not '0'"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "-3"},
       "the count must be a whole number of at least 1"},
      {{"--vary", "amplitude", "--from", "1.2.3", "--to", "2", "--count", "3"},
       "'1.2.3' is not a valid floating point value."},
      {{"--vary", "amplitude", "--from", "1", "--to", "1E400", "--count", "3"},
       "Floating point overflow."},
      {{"--from", "1", "--to", "2", "--count", "3"}, "which parameter to vary?"},
      {{"--vary", "amplitude", "--count", "3"}, "the range needs --from A and --to B"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--amplitude", "1"},
       "--amplitude is the parameter that varies"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--threads", "0"},
       "the threads must be a whole number from 1 to 1024, not '0'"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--threads", "100000"},
       "the threads must be a whole number from 1 to 1024, not '100000'"},
      // Steps that overflow would give values of INF and NAN.
      {{"--vary", "amplitude", "--from", "-1e308", "--to", "1e308", "--count", "3"},
       "the values from -1e308 to 1e308 are too far apart to step"},
      {{"--vary", "omega0", "--from", "1", "--to", "1E308", "--count", "3"},
       "the values from 1 to 1E308 are too far apart to step"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--plot", "x"},
       "--plot takes omega or theta"},
      {{"--vary", "amplitude", "--bogus"}, "unknown option '--bogus'"},
      {{"--vary"}, "option '--vary' needs a text"},
  };
  for (const auto& [args, message] : cases) {
    const TToolResult r = Sweep(args);
    EXPECT_EQ(r.Status, 2) << message;
    EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("Usage: swaylab-sweep"), std::string::npos);
    EXPECT_EQ(r.Out, "");
  }
}

TEST(SweepTool, DrawsTheDiagramEvenAfterAFault) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("diagram.png").toStdString();
  // Scales of -1e300 and 1e300 cannot be rounded to pixels: those values fault at once.
  const TToolResult r = Sweep({"--vary", "scale", "--from", "-1e300", "--to", "1e300", "--count",
                               "3", "--steps", "200000", "--skip", "0", "--png", path});
  EXPECT_EQ(r.Status, 1);
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(1200, 800));
  int dark = 0;
  for (int y = 60; y < 700; ++y)
    for (int x = 100; x < 1150; ++x) dark += qGray(image.pixel(x, y)) < 80;
  EXPECT_GT(dark, 100);  // the section points
  // A picture that cannot be written is told at once; the rows are still written.
  const TToolResult unwritable =
      Sweep({"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "2", "--steps", "100",
             "--skip", "0", "--png", "/nonexistent-folder/d.png"});
  EXPECT_EQ(unwritable.Status, 1);
  EXPECT_NE(unwritable.Err.find("cannot write the picture '/nonexistent-folder/d.png': No such "
                                "file or directory"),
            std::string::npos);
  EXPECT_EQ(Rows(unwritable.Out).size(), 42u);
}

TEST(SweepTool, APictureOverTheRowsIsRefusedBeforeAnyValueRuns) {
  QTemporaryDir dir;
  const std::string rows = dir.filePath("rows.csv").toStdString();
  std::FILE* out = std::fopen(rows.c_str(), "w+");
  ASSERT_NE(out, nullptr);
  std::FILE* err = std::tmpfile();
  TSweepTransport alone;
  const char* args[] = {"swaylab-sweep", "--vary", "amplitude", "--from",    "1", "--to", "2",
                        "--count",       "3",      "--png",     rows.c_str()};
  EXPECT_EQ(RunSweepTool(static_cast<int>(std::size(args)), args, out, err, alone), 2);
  EXPECT_NE(test::ReadAll(err).find("'" + rows + "' is the file the rows are written to"),
            std::string::npos);
  EXPECT_EQ(test::ReadAll(out), "");
}

}  // namespace
}  // namespace swaylab
