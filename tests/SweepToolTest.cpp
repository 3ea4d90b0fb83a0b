/*
 * Runs the sweep tool inside the test process through its entry function and checks the output,
 * error text and exit status that come back. The main yardstick is swaylab-section: a sweep must
 * give the rows and measures of one section run per value, with the value's text in front. Other
 * tests compare sweeps with each other at different thread counts and widths, or a saved PNG with
 * a picture painted here from the same values. The statuses expected are 0 for a whole sweep, 1
 * when a value faults or a side file cannot be written, and 2 when the command line is refused
 * before any value runs.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "diagram/DiagramPicture.h"
#include "runtime/NumberText.h"
#include "tools/section/SectionTool.h"
#include "tools/sweep/SweepTool.h"

namespace swaylab {
namespace {

using test::ReadFile;
using test::TToolResult;

// The section tool's header line for measures; a sweep's has "value," in front of it.
constexpr const char* kMeasuresHeader =
    "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods";

// RunToolEntry calls an entry of four arguments and the sweep takes a transport as a fifth, so a
// lambda supplies it. Each call has a transport of its own, held here by reference until the tool
// has returned.
TToolResult Sweep(std::vector<std::string> args) {
  TProcessTransport alone;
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
  // Without a newline find() gives npos, and npos + 1 wraps to 0: the loop then finds no line end
  // either and the result is empty.
  std::size_t start = csv.find('\n') + 1, end;
  // The row is cut before start moves on, and its length takes in the newline. Text after the last
  // newline is dropped: "h\na\nb" gives just "a\n".
  while ((end = csv.find('\n', start)) != std::string::npos)
    rows.push_back(csv.substr(start, end + 1 - start)), start = end + 1;
  return rows;
}

// One sweep and the section runs it must equal. Args goes to both tools, except that the section
// runs lose the range options, which have no meaning for a single value.
struct TSweepCase {
  const char* Name;
  std::vector<std::string> Args;  // without the values
  // Used twice: as the text of --vary for the sweep, and as the option "--" + Vary that sets the
  // value in a section run.
  std::string Vary;
  std::vector<std::string> ValueTexts;  // the texts swaylab-section gets for the same runs
};

TEST(SweepTool, EachValuesRowsAreTheSectionToolsForTheSameTexts) {
  // ValueTexts are written out by hand, so the stepping between the bounds is checked too: 1.0 to
  // 1.5 in 3 values must give 1, 1.25 and 1.5, without trailing zeros. A count of 1 runs the lower
  // bound alone, so the 9 of that case appears in no text.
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
      // Drops the range options with their texts: i moves once here and once in the loop, so
      // "--from" at 0 leads on to "--to" at 2. Options without a text, such as --per-crossing, are
      // copied like the others.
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
      // A row already ends in its newline, so the value and a comma in front make it the sweep's
      // row.
      for (const std::string& row : Rows(section.Out)) expected.push_back(value + "," + row);
    }
    // Two empty lists would compare equal; this makes sure the case has rows to compare.
    EXPECT_GT(expected.size(), c.ValueTexts.size()) << c.Name;
    EXPECT_EQ(Rows(sweep.Out), expected) << c.Name;
  }
}

TEST(SweepTool, TheBytesDoNotDependOnTheThreads) {
  const std::vector<std::string> args = {"--vary",  "amplitude", "--from",  "1.0",
                                         "--to",    "1.5",       "--count", "9",
                                         "--steps", "150000",    "--skip",  "0"};
  // Three copies of one command line, so that the runs differ in nothing but --threads.
  std::vector<std::string> one = args, two = args, five = args;
  one.insert(one.end(), {"--threads", "1"});
  two.insert(two.end(), {"--threads", "2"});
  five.insert(five.end(), {"--threads", "5"});
  const TToolResult a = Sweep(one), b = Sweep(two), c = Sweep(five);
  EXPECT_EQ(a.Status, 0);
  EXPECT_EQ(a.Out, b.Out);
  EXPECT_EQ(a.Out, c.Out);
}

struct TWidthCase {
  const char* Name;
  std::vector<std::string> Args;
  // Each faulting value writes one line to the error output, so this is also the number of lines
  // expected there.
  int FaultLines;  // values that fault
};

/// Rows, errors, status and measures: the same bytes for any threads and width.
TEST(SweepTool, TheBytesDoNotDependOnTheWidth) {
  // Args must start with --vary, --from, --to and --count in this order, since the test reads the
  // count by its index. In the first case nine values from -2 to 2 lie 0.5 apart, so the two that
  // fault, -0.5 and 0, are neighbours with whole runs on both sides.
  const TWidthCase cases[] = {
      // Quality 0 divides by zero in its first step, in the middle of the values; -0.5 runs
      // away and faults late.
      {"quality, per crossing",
       {"--vary", "quality", "--from", "-2", "--to", "2", "--count", "9", "--steps", "200000",
        "--skip", "0", "--per-crossing"},
       2},
      // Scales that the pixel mapping cannot round once the pendulum swings fast enough: faults
      // at different steps, between values that go on.
      {"scale",
       {"--vary", "scale", "--from", "1", "--to", "1E17", "--count", "6", "--steps", "200000",
        "--skip", "0"},
       3},
      // Runs of different lengths in one group; 0 steps is 0 / 0 in the progress.
      {"steps",
       {"--vary", "steps", "--from", "0", "--to", "100000", "--count", "13", "--skip", "0"},
       1},
      {"phase section",
       {"--vary", "quality", "--from", "-1", "--to", "1", "--count", "5", "--steps", "300000",
        "--skip", "0", "--section", "phase"},
       2},
  };
  QTemporaryDir dir;
  // Every run writes its measures to this one path, so they must be read before the next run
  // replaces them.
  const std::string measuresPath = dir.filePath("measures.csv").toStdString();
  for (const auto& c : cases) {
    // Empty at the start of each case. The run with 1 thread and width 1 fills it, and the other
    // seven of the 2 × 4 runs are compared with that one.
    std::optional<TToolResult> first;
    std::string firstMeasures;
    for (const char* threads : {"1", "2"}) {
      for (const std::string width : {"1", "2", "16", ""}) {  // "" is the default width
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"--threads", threads, "--measures", measuresPath});
        if (!width.empty()) args.insert(args.end(), {"--width", width});
        const TToolResult r = Sweep(args);
        const std::string measures = ReadFile(measuresPath);
        const std::string run = std::string(c.Name) + ", threads " + threads + ", width " + width;
        if (!first) {
          first = r;
          firstMeasures = measures;
          // The reference run is checked for itself, or eight equally wrong runs would pass. Its
          // status is 1 because every case has at least one value that faults.
          EXPECT_EQ(r.Status, 1) << run;
          EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), c.FaultLines) << run << r.Err;
          EXPECT_GT(Rows(r.Out).size(), 6u) << run;
          // Args[7] is the text after --count. A value that faults still has its row of measures,
          // so the rows number as many as the values.
          EXPECT_EQ(Rows(measures).size(), std::stoul(c.Args[7])) << run;  // one per value
          continue;
        }
        EXPECT_EQ(r.Status, first->Status) << run;
        EXPECT_EQ(r.Out, first->Out) << run;
        // The whole error text is compared, so the fault lines must also come in the same order.
        EXPECT_EQ(r.Err, first->Err) << run;
        EXPECT_EQ(measures, firstMeasures) << run;
      }
    }
  }
}

/// Each value's measures are swaylab-section's for the same texts; a value whose text does
/// not convert has none.
TEST(SweepTool, EachValuesMeasuresAreTheSectionToolsForTheSameTexts) {
  QTemporaryDir dir;
  const std::string sweepPath = dir.filePath("sweep.csv").toStdString();
  const std::string sectionPath = dir.filePath("section.csv").toStdString();
  const TSweepCase cases[] = {
      {"amplitude, per crossing",
       {"--from", "1.1", "--to", "1.2", "--count", "3", "--steps", "3000000", "--skip", "1000000",
        "--per-crossing"},
       "amplitude",
       {"1.1", "1.15", "1.2"}},
      {"quality, phase section, faults",
       {"--from", "-1", "--to", "1", "--count", "3", "--steps", "400000", "--skip", "100",
        "--section", "phase"},
       "quality",
       {"-1", "0", "1"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"--vary", c.Vary, "--measures", sweepPath});
    const TToolResult sweep = Sweep(args);
    // The expected file is put together as text: one header, then a row for each value in the
    // order of the sweep.
    std::string expected = "value," + std::string(kMeasuresHeader) + "\n";
    for (const std::string& value : c.ValueTexts) {
      std::vector<std::string> sectionArgs;
      // The range options are left out here as well, each with the text that follows it.
      for (std::size_t i = 0; i < c.Args.size(); ++i) {
        if (c.Args[i] == "--from" || c.Args[i] == "--to" || c.Args[i] == "--count")
          ++i;
        else
          sectionArgs.push_back(c.Args[i]);
      }
      sectionArgs.insert(sectionArgs.end(), {"--" + c.Vary, value, "--measures", sectionPath});
      // The status is not looked at, because the quality case includes values that fault; what
      // counts is the measures file.
      Section(sectionArgs);
      const std::string measures = ReadFile(sectionPath);
      // Stops the test if the file does not begin with the header, since the next line takes all
      // that follows the first newline as the value's row.
      ASSERT_EQ(measures.substr(0, measures.find('\n')), kMeasuresHeader) << c.Name;
      expected += value + "," + measures.substr(measures.find('\n') + 1);
    }
    EXPECT_EQ(ReadFile(sweepPath), expected) << c.Name << sweep.Err;
  }
  // A value whose text does not convert runs nothing: nan, no period, undetermined.
  const TToolResult huge = Sweep({"--vary", "steps", "--from", "1000", "--to", "3e9", "--count",
                                  "2", "--skip", "0", "--measures", sweepPath});
  EXPECT_EQ(huge.Status, 1);
  const std::vector<std::string> rows = Rows(ReadFile(sweepPath));
  // Must stop the test on failure, as both rows are read by index below.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 5), "1000,");
  // After the value come the eight columns of the header: nan for lambda1, lambda1_error, lambda2
  // and sum_check, 0 for period, nan for rotation, then the verdict and 0 measured periods.
  EXPECT_EQ(rows[1], "3000000000,nan,nan,nan,nan,0,nan,undetermined,0\n");
}

/// A measures file that cannot be written is told with its reason, and no row is lost; the
/// rows' own file is refused before any value runs.
TEST(SweepTool, MeasuresThatCannotBeWrittenLoseNoRows) {
  const std::vector<std::string> sweep = {"--vary",  "amplitude", "--from",  "1",
                                          "--to",    "1.5",       "--count", "3",
                                          "--steps", "100000",    "--skip",  "0"};
  // The same sweep without extra files gives the rows that the failing runs must still write.
  const TToolResult plain = Sweep(sweep);
  ASSERT_EQ(plain.Status, 0);
  QTemporaryDir dir;
  const std::string rowsPath = dir.filePath("rows.csv").toStdString();
  struct TCase {
    std::vector<std::string> Extra;
    int Status;
    std::string Message;
  };
  // The two unwritable paths fail at different moments: /dev/full can be opened but refuses what
  // is written to it, while a path in a folder that does not exist cannot be opened at all. Both
  // end with status 1 after the sweep; two outputs to one file are a usage error with status 2.
  const TCase cases[] = {
      {{"--measures", "/dev/full"},
       1,
       "swaylab-sweep: cannot write the measures '/dev/full': No space left on device\n"},
      {{"--measures", "/nonexistent-folder/m.csv"},
       1,
       "swaylab-sweep: cannot write the measures '/nonexistent-folder/m.csv': No such file or "
       "directory\n"},
      {{"--output", rowsPath, "--measures", rowsPath},
       2,
       "swaylab-sweep: --output '" + rowsPath + "' and --measures '" + rowsPath +
           "' name the same file: the measures would overwrite the rows\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = sweep;
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const TToolResult r = Sweep(args);
    EXPECT_EQ(r.Status, c.Status) << c.Message;
    EXPECT_EQ(r.Err, c.Message);
    // A refused command writes nothing to the output; the others write the plain sweep's rows to
    // the byte.
    EXPECT_EQ(r.Out, c.Status == 2 ? "" : plain.Out) << c.Message;
  }
  // The refused run did not even create the file it was to write its rows to.
  EXPECT_EQ(ReadFile(rowsPath), "(missing)");  // nothing ran
}

/// The picture is the painter's titled picture of the same values at 1200 × 800, as the
/// bifurcation window saves it (given the same levels), with the strip of lambda1 when the
/// values are measured: the tool and the window draw alike.
TEST(SweepTool, ThePictureIsTheBifurcationWindowsDesignPictureOfTheSameValues) {
  struct TCase {
    const char* Name;
    bool Measured, Theta;
  };
  // Between them the two cases cover both vertical axes, and the picture with and without the
  // lambda1 strip.
  for (const TCase& c : {TCase{"plain, theta up", false, true}, TCase{"measured", true, false}}) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("d.png").toStdString();
    std::vector<std::string> args = {
        "--vary",  "amplitude", "--from", "1.05",   "--to",           "1.25",  "--count", "6",
        "--steps", "400000",    "--skip", "100000", "--per-crossing", "--png", path};
    // Asking for measures is what makes the tool measure the values and draw the strip; the file
    // itself is not read here.
    if (c.Measured) args.insert(args.end(), {"--measures", dir.filePath("m.csv").toStdString()});
    if (c.Theta) args.insert(args.end(), {"--plot", "theta"});
    ASSERT_EQ(Sweep(args).Status, 0) << c.Name;

    // These settings repeat the command line above and must change with it, or the two pictures
    // show different sweeps.
    TDiagramSettings settings;
    settings.From = "1.05";
    settings.To = "1.25";
    settings.Count = 6;
    settings.Texts = DefaultFieldTexts();
    settings.Texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "400000";
    settings.Texts[static_cast<std::size_t>(TParameterField::SkippedSteps)] = "100000";
    settings.PerCrossing = true;
    settings.Vertical = c.Theta ? TVertical::Theta : TVertical::Omega;
    // The rows are counted and not kept, since the picture is all that is needed from these
    // results.
    TDiagramResults results(settings, kDesignLevels, TRowKeeping::CountedOnly);
    // Each value runs with the field texts the results hold for it, and is added in the order of
    // the values. Measure must agree with the tool's run, because the strip is drawn from the
    // measures.
    for (int k = 0; k < settings.Count; ++k)
      results.Add(
          RunValue(results.Values().Texts(k), {.PerCrossing = true, .Measure = c.Measured}));
    const QImage expected = DesignPicture(&results, c.Measured);
    // A PNG may load in another pixel format than the painted picture has, and QImage compares
    // unequal across formats, so the loaded one is converted first.
    EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(expected.format()), expected)
        << c.Name;
  }
}

TEST(SweepTool, AFaultingValueKeepsItsRowsAndTheSweepGoesOn) {
  // Quality -2, 0, 2: the middle value divides by zero in its first step.
  const TToolResult r = Sweep({"--vary", "quality", "--from", "-2", "--to", "2", "--count", "3",
                               "--steps", "3000", "--skip", "0", "--threads", "2"});
  EXPECT_EQ(r.Status, 1);
  // The fault is told under the value's own text, "0", with nothing about the two values that ran
  // to their end.
  EXPECT_EQ(r.Err, "value 0: Floating point division by zero.\n");
  const auto rows = Rows(r.Out);
  // Value 0 stops before it has a row, so all 42 rows belong to its neighbours. They come in the
  // order of the values although two threads share the work.
  ASSERT_EQ(rows.size(), 42u);  // 21 section steps for each of -2 and 2
  EXPECT_EQ(rows.front().substr(0, 3), "-2,");
  EXPECT_EQ(rows.back().substr(0, 2), "2,");
  // A text that does not convert is a value's fault too.
  const TToolResult huge =
      Sweep({"--vary", "steps", "--from", "1000", "--to", "3e9", "--count", "2", "--skip", "0"});
  EXPECT_EQ(huge.Status, 1);
  // 3e9 is written out as digits for an integer parameter. It is above 2147483647, the largest
  // signed 32-bit number, and the conversion refuses it.
  EXPECT_EQ(huge.Err, "value 3000000000: '3000000000' is not a valid integer value.\n");
  EXPECT_EQ(Rows(huge.Out).size(), 21u);  // steps 0 to 20 of the first value
}

TEST(SweepTool, ValuesReadTheUsersSeparatorAndWriteAPoint) {
  // The separator is shared by the whole process. It is set back right after the run and before
  // any check, so that an ASSERT that leaves the test early cannot pass the comma on to later
  // tests.
  SetDecimalSeparator(',');
  const TToolResult r = Sweep({"--vary", "amplitude", "--from", "1", "--to", "1,5", "--count", "2",
                               "--steps", "100", "--skip", "0", "--frequency", "0,6666666"});
  SetDecimalSeparator('.');
  EXPECT_EQ(r.Status, 0) << r.Err;
  const auto rows = Rows(r.Out);
  ASSERT_EQ(rows.size(), 42u);
  // Each value has 21 rows, so index 21 is the second value's first: value 1.5, step 0, and a time
  // that starts with 0.000. A decimal comma here would split the numbers into extra CSV columns.
  EXPECT_EQ(rows[21].substr(0, 11), "1.5,0,0.000");
}

TEST(SweepTool, BadUsageExitsWithTwo) {
  const std::vector<std::string> range = {"--from", "1", "--to", "2", "--count", "3"};
  // Each case is a command line and a part of the message it must give. Numbers fail at two
  // stages: 1E400 is too large to read at all, while -1e308 and 1e308 can be read but lie 2e308
  // apart, beyond the largest double of about 1.8e308. The --bogus case has no range either, so it
  // also shows that an unknown option is told first.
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
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--width", "17"},
       "the width must be a whole number from 1 to 16, not '17'"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--width", "0"},
       "the width must be a whole number from 1 to 16, not '0'"},
      {{"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "3", "--plot", "x"},
       "--plot takes omega or theta"},
      {{"--vary", "amplitude", "--bogus"}, "unknown option '--bogus'"},
      {{"--vary"}, "option '--vary' needs a text"},
  };
  for (const auto& [args, message] : cases) {
    const TToolResult r = Sweep(args);
    EXPECT_EQ(r.Status, 2) << message;
    // Searched for and not compared whole, because the usage text is printed along with the
    // message.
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
  // An image that could not be loaded has no size, so this also catches a missing or broken PNG
  // before its pixels are read.
  ASSERT_EQ(image.size(), kDesignSize);
  // The middle value's section points, inside the diagram's frame (without its lines).
  const QRect inside = DiagramLayout(kDesignSize, DiagramFont(), {.Titled = true, .Strip = false})
                           .Diagram.adjusted(2, 2, -2, -2);
  // Counts pixels with a grey level below 80 of 255; each comparison adds 0 or 1. QRect's bottom()
  // and right() are the last pixels inside it, hence the <= in both loops.
  int dark = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) dark += qGray(image.pixel(x, y)) < 80;
  // The outer two values fault at once, so the dark pixels must come from the middle one, whose
  // scale is 0.
  EXPECT_GE(dark, 3);
  // A picture that cannot be written is told at once; the rows are still written.
  const TToolResult unwritable =
      Sweep({"--vary", "amplitude", "--from", "1", "--to", "2", "--count", "2", "--steps", "100",
             "--skip", "0", "--png", "/nonexistent-folder/d.png"});
  EXPECT_EQ(unwritable.Status, 1);
  EXPECT_NE(unwritable.Err.find("cannot write the picture '/nonexistent-folder/d.png': No such "
                                "file or directory"),
            std::string::npos);
  // Both values have their 21 rows each although the picture failed.
  EXPECT_EQ(Rows(unwritable.Out).size(), 42u);
}

TEST(SweepTool, APictureOverTheRowsIsRefusedBeforeAnyValueRuns) {
  QTemporaryDir dir;
  const std::string rows = dir.filePath("rows.csv").toStdString();
  // The rows need a stream on a file with a known path, so the tool is called directly and not
  // through Sweep(). Opening with "w+" lets the test read the file back afterwards.
  std::FILE* out = std::fopen(rows.c_str(), "w+");
  ASSERT_NE(out, nullptr);
  std::FILE* err = std::tmpfile();
  TProcessTransport alone;
  const char* args[] = {"swaylab-sweep", "--vary", "amplitude", "--from",    "1", "--to", "2",
                        "--count",       "3",      "--png",     rows.c_str()};
  // The tool has to see that the path given to --png and the stream it was handed are one file,
  // though no option names the rows' file.
  EXPECT_EQ(RunSweepTool(static_cast<int>(std::size(args)), args, out, err, alone), 2);
  EXPECT_NE(test::ReadAll(err).find("'" + rows + "' is the file the rows are written to"),
            std::string::npos);
  // Still empty: the refusal came before even the header was written.
  EXPECT_EQ(test::ReadAll(out), "");
}

}  // namespace
}  // namespace swaylab
