/*
 * Runs the sweep tool's entry point inside the test process on planes of two varied parameters and
 * checks its exit status, its messages and the files it writes. Sweep makes one run. Rows and
 * FirstOfEachKind take the measures CSV apart for the checks against plain sweeps and against the
 * values where the period doubles. PlaneWith and RemakeFromTheRecord keep whole files in memory,
 * so that runs can be compared byte for byte. Two tests leave the tool out and colour results
 * built by hand. Output goes to temporary directories that vanish with their scope, so files must
 * be read before the scope ends.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "ToolRunner.h"
#include "diagram/DiagramPicture.h"
#include "planepicture/PlaneColours.h"
#include "planepicture/PlanePicture.h"
#include "tools/sweep/SweepTool.h"

namespace swaylab {
namespace {

using test::ReadFile;
using test::TToolResult;

// Runs the tool on `args`, which leave out the program name because it is passed separately. The
// lambda holds `alone` by reference, which works because RunToolEntry hands back the finished
// run's status and text while `alone` is still in scope.
TToolResult Sweep(const std::vector<std::string>& args) {
  TProcessTransport alone;
  return test::RunToolEntry(
      [&](int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
        return RunSweepTool(argc, argv, out, err, alone);
      },
      "swaylab-sweep", args);
}

// Takes `a` by value and appends to that copy, so shared lists such as kShortRuns stay unchanged
// and calls can be nested to build a long command from parts.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

/// The lines after the header, each with its newline.
std::vector<std::string> Rows(const std::string& csv) {
  std::vector<std::string> rows;
  // With no newline at all, find gives npos and npos + 1 wraps to 0. The loop then finds no line
  // end either, and the result is empty.
  std::size_t start = csv.find('\n') + 1, end;
  // A last line without its newline is dropped: "h\na\nb" gives the one row "a\n".
  while ((end = csv.find('\n', start)) != std::string::npos)
    rows.push_back(csv.substr(start, end + 1 - start)), start = end + 1;
  return rows;
}

// 30 drive periods at ωD = 2/3, the first 10 not measured: short runs on the equation.
const std::vector<std::string> kShortRuns = {
    "--steps", "2827440", "--skip", "942480", "--steps-per-period", "64"};

// Compares a 3 x 2 plane with two ordinary sweeps, one for each quality. The plane's command names
// no engine while the sweeps name ode, so the match also holds a plane's default to the equation's
// results.
TEST(PlaneTool, EachPointsMeasuresAreItsSweepsAtTheSecondValue) {
  QTemporaryDir dir;
  const std::string plane = dir.filePath("plane.csv").toStdString();
  // kShortRuns lasts 2827440 steps of 1e-4 s, or 282.744 s, which just covers 30 drive periods of
  // 3 pi s (282.743 s). The 942480 skipped steps just cover 10 periods in the same way.
  const TToolResult r = Sweep(
      Joined({"--vary", "amplitude", "--from", "1.0", "--to", "1.5", "--count", "3", "--vary2",
              "quality", "--from2", "1.5", "--to2", "2", "--count2", "2", "--measures", plane},
             kShortRuns));
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A plane prints no rows on standard output, whereas the plain sweeps below are given a file for
  // theirs.
  EXPECT_EQ(r.Out, "");
  const std::string csv = ReadFile(plane);
  ASSERT_EQ(csv.substr(0, csv.find('\n')),
            "value,value2,lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,"
            "measured_periods");
  std::vector<std::string> expected;
  // Quality is the outer loop because the first axis runs fastest in a plane's file: all three
  // amplitudes at 1.5 come before those at 2. These strings are also the exact texts expected in
  // the value2 column.
  for (const char* quality : {"1.5", "2"}) {
    // Both passes write the same file, so it has to be read before the next pass overwrites it.
    const std::string one = dir.filePath("one.csv").toStdString();
    const TToolResult sweep =
        Sweep(Joined({"--engine", "ode", "--vary", "amplitude", "--from", "1.0", "--to", "1.5",
                      "--count", "3", "--quality", quality, "--measures", one, "--output",
                      dir.filePath("rows.csv").toStdString()},
                     kShortRuns));
    ASSERT_EQ(sweep.Status, 0) << sweep.Err;
    // A sweep's row lacks value2, so the quality goes in after the first comma: "1.25,0.1,..."
    // becomes "1.25,1.5,0.1,...". The row is a copy because insert changes it in place.
    for (std::string row : Rows(ReadFile(one)))
      expected.push_back(row.insert(row.find(',') + 1, std::string(quality) + ","));
  }
  EXPECT_EQ(Rows(csv), expected);
}

/// The first value (in column `column` of the measures) of each period, and of chaos after the
/// first period 8 (a point at the edge of a doubling, slow to settle, may look chaotic).
std::map<std::string, double> FirstOfEachKind(const std::string& csv, std::size_t column) {
  // Rows are taken in file order, so "first" means the lowest value only if the column rises down
  // the file, which holds when the other axis has a single value.
  std::map<std::string, double> first;
  for (const std::string& row : Rows(csv)) {
    std::vector<std::string> cells;
    std::istringstream line(row);
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    if (cells.size() != 10u) ADD_FAILURE() << row;
    // The failure macro above does not leave the function, and gtest's ASSERT macros cannot be
    // used where a value is returned. This break keeps cells[9] and the others from being read out
    // of range.
    if (cells.size() != 10u) break;
    // 9,424,800 steps of 1e-4 s after the skipped ones span 100 drive periods of 3 pi s; the
    // equation measures the whole periods from its first section row after them: 99.
    EXPECT_EQ(cells[9], "99\n") << row;
    // The columns used are 6 for the period, 8 for the verdict and 9 for the measured periods,
    // which still carries the row's newline. A row with any verdict but "chaotic" is filed under
    // its period, an undetermined one included.
    const std::string kind = cells[8] == "chaotic" ? "chaos" : "period " + cells[6];
    // try_emplace leaves an existing key alone, so later rows of a kind do not move its first
    // value. A chaotic row at 1.369, met when only periods 1 and 2 have been seen, is passed over.
    if (kind != "chaos" || first.contains("period 8"))
      first.try_emplace(kind, std::stod(cells[column]));
  }
  return first;
}

// At amplitude 1.5 and drive frequency 2/3: period 1 to 2 near q = 1.348, then 4 and 8, and
// chaos by 1.38. 200 drive periods of which 100 are measured, at 100 steps a period. Each
// point from the fixed start, and in a chain along the quality from 1.30 up (continuation).
TEST(PlaneTool, AlongTheQualityThePeriodDoublesAtThePublishedTransitions) {
  // 101 values from 1.30 to 1.40 lie 0.001 apart, so the tolerance of 0.003 used below is three
  // points of the scan. Both lists start with the parameter's name, ready to follow --vary or
  // --vary2.
  const std::vector<std::string> quality = {"quality", "--from",  "1.30", "--to",
                                            "1.40",    "--count", "101"};
  // One value with equal bounds turns this axis into a fixed parameter, and the plane into a line
  // of 101 points.
  const std::vector<std::string> amplitude = {"amplitude", "--from",  "1.5", "--to",
                                              "1.5",       "--count", "1"};
  const std::vector<std::string> rest = {
      "--frequency", "0.66666666666666667", "--steps", "18849600", "--skip",
      "9424800",     "--steps-per-period",  "100"};
  // Turns a list for the first axis into one for the second by adding "2" to the options: "--from"
  // becomes "--from2", while "quality" and "1.30" stay as they are because they do not begin with
  // "--".
  const auto second = [](std::vector<std::string> axis) {
    for (std::string& word : axis)
      if (word.starts_with("--")) word += "2";
    return axis;
  };
  for (const bool continuation : {false, true}) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("q.csv").toStdString();
    // The lanes run along the first axis: under continuation the chain runs along the second.
    std::vector<std::string> args = Joined({"--vary"}, continuation ? amplitude : quality);
    // The two lists swap places with continuation, so quality is the second axis exactly when the
    // chain has to follow it.
    args = Joined(Joined(Joined(args, {"--vary2"}), second(continuation ? quality : amplitude)),
                  Joined(rest, {"--measures", path}));
    if (continuation) args.push_back("--continuation");
    const TToolResult r = Sweep(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    // Quality is in column 1 (value2) when it is the second axis, and in column 0 otherwise.
    std::map<std::string, double> first = FirstOfEachKind(ReadFile(path), continuation ? 1 : 0);
    // The keys are checked before operator[] is used below, because on a missing key it would
    // insert a 0 and the later messages would hide which kind was not found.
    ASSERT_TRUE(first.contains("period 1") && first.contains("period 2") &&
                first.contains("period 4") && first.contains("period 8") && first.contains("chaos"))
        << ReadFile(path);
    EXPECT_NEAR(first["period 2"], 1.348, 0.003) << continuation;
    EXPECT_NEAR(first["period 4"], 1.370, 0.003) << continuation;
    EXPECT_NEAR(first["period 8"], 1.375, 0.003) << continuation;
    // The order is checked on its own because the tolerances overlap: 1.370 and 1.375, each give
    // or take 0.003, share the stretch from 1.372 to 1.373.
    EXPECT_LT(first["period 2"], first["period 4"]) << continuation;
    EXPECT_LT(first["period 4"], first["period 8"]) << continuation;
    EXPECT_LT(first["period 8"], first["chaos"]) << continuation;
    EXPECT_LE(first["chaos"], 1.38) << continuation;
  }
}

// Coexisting attractors, the reason for continuation: at q = 2 and ωD = 2/3, amplitude 1.09,
// the fixed start (1, 1) lands on a period 3, while the chain from amplitude 1.0 up follows
// the period-doubling cascade into its chaos (until its crisis near 1.115 drops it onto the
// period 3 too).
// At q = 2 and drive frequency 2/3, along the amplitude in a chain from 1.0 up: period 1 below
// about 1.06, the doubling cascade and chaos near 1.08. 200 drive periods, 100 measured, at
// 100 steps a period.
TEST(PlaneTool, AlongTheAmplitudeAtQualityTwoPeriodOneEndsNear106AndChaosComesNear108) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("a.csv").toStdString();
  // Quality is a first axis of one value, so the single chain runs along the second axis, through
  // 101 amplitudes 0.001 apart.
  const TToolResult r = Sweep({"--vary",
                               "quality",
                               "--from",
                               "2",
                               "--to",
                               "2",
                               "--count",
                               "1",
                               "--vary2",
                               "amplitude",
                               "--from2",
                               "1.0",
                               "--to2",
                               "1.1",
                               "--count2",
                               "101",
                               "--frequency",
                               "0.66666666666666667",
                               "--steps",
                               "18849600",
                               "--skip",
                               "9424800",
                               "--steps-per-period",
                               "100",
                               "--measures",
                               path,
                               "--continuation"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::map<std::string, double> first;
  // Starts outside the range checked, so that the comparison with 1.06 fails if no row between
  // 1.01 and 1.06 was read.
  double lastPeriodOneBelow106 = 0;
  for (const std::string& row : Rows(ReadFile(path))) {
    std::vector<std::string> cells;
    std::istringstream line(row);
    for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 10u) << row;
    // The amplitude is the second axis here, hence the value2 column.
    const double amplitude = std::stod(cells[1]);
    // Past the chain's first steps, every point up to 1.06 swings with period 1.
    if (amplitude >= 1.01 && amplitude <= 1.06) {
      EXPECT_EQ(cells[6], "1") << row;
      lastPeriodOneBelow106 = amplitude;
    }
    // Unlike FirstOfEachKind, this skips undetermined rows and accepts chaos without waiting for
    // period 8. Points below 1.01 are left out because the chain may still be settling there.
    if (amplitude >= 1.01 && cells[8] != "undetermined")
      first.try_emplace(cells[8] == "chaotic" ? "chaos" : "period " + cells[6], amplitude);
  }
  // Makes sure the stretch of period 1 was followed right up to the point at 1.06 itself, not just
  // to one shortly before it.
  EXPECT_NEAR(lastPeriodOneBelow106, 1.06, 1e-9);
  ASSERT_TRUE(first.contains("period 2") && first.contains("period 4") && first.contains("chaos"))
      << ReadFile(path);
  EXPECT_NEAR(first["period 2"], 1.065, 0.005);
  EXPECT_NEAR(first["period 4"], 1.08, 0.005);
  EXPECT_NEAR(first["chaos"], 1.08, 0.005);
  // Period 4 and chaos are both expected within 0.005 of 1.08, so only these strict comparisons
  // show that the cascade came in the right order.
  EXPECT_LT(first["period 2"], first["period 4"]);
  EXPECT_LT(first["period 4"], first["chaos"]);
}

// The two runs differ only in --continuation, and the point at amplitude 1.09 is compared. It must
// be a period 3 from the fixed start and something else at the end of the chain, which shows that
// the state really is handed on.
TEST(PlaneTool, ContinuationFollowsTheCascadeWhereTheFixedStartFindsAPeriodThree) {
  // Holds the cells of the row at 1.09, keyed by whether continuation was on.
  std::map<bool, std::vector<std::string>> at109;
  for (const bool continuation : {false, true}) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("a.csv").toStdString();
    std::vector<std::string> args = {"--vary",
                                     "quality",
                                     "--from",
                                     "2",
                                     "--to",
                                     "2",
                                     "--count",
                                     "1",
                                     "--vary2",
                                     "amplitude",
                                     "--from2",
                                     "1.0",
                                     "--to2",
                                     "1.1",
                                     "--count2",
                                     "21",
                                     "--frequency",
                                     "0.66666666666666667",
                                     "--steps",
                                     "18849600",
                                     "--skip",
                                     "9424800",
                                     "--steps-per-period",
                                     "100",
                                     "--measures",
                                     path};
    if (continuation) args.push_back("--continuation");
    const TToolResult r = Sweep(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    for (const std::string& row : Rows(ReadFile(path))) {
      std::vector<std::string> cells;
      std::istringstream line(row);
      for (std::string cell; std::getline(line, cell, ',');) cells.push_back(cell);
      // The value is matched as text, "1.09". With 21 values 0.005 apart it is the one at index
      // 18, so a change of range or count has to keep it on the grid.
      if (cells.size() == 10 && cells[1] == "1.09") at109[continuation] = cells;
    }
    // If no row matched, operator[] makes an empty entry and the test stops here, before the cells
    // are indexed below.
    ASSERT_EQ(at109[continuation].size(), 10u) << ReadFile(path);
  }
  EXPECT_EQ(at109[false][6], "3");
  EXPECT_EQ(at109[false][8], "periodic");
  EXPECT_NE(at109[true][6], "3");
  // Chaotic and undetermined both pass: the test asks that the chain does not settle on a periodic
  // motion here, not for one particular verdict.
  EXPECT_NE(at109[true][8], "periodic");
}

// A point that fails must not cost the rest of the plane: the status is 1 and the message counts
// the faults, yet the measures and the picture are still written in full.
TEST(PlaneTool, FaultedPointsAreToldAndDrawnBlackAndTheOthersKept) {
  QTemporaryDir dir;
  const std::string measures = dir.filePath("m.csv").toStdString();
  const std::string picture = dir.filePath("p.png").toStdString();
  // Quality 0 faults at the first step, on both rows.
  const TToolResult r =
      Sweep(Joined({"--vary",   "quality", "--from",     "0",       "--to",  "2",     "--count",
                    "3",        "--vary2", "amplitude",  "--from2", "1",     "--to2", "1.5",
                    "--count2", "2",       "--measures", measures,  "--png", picture},
                   kShortRuns));
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("swaylab-sweep: 2 points faulted: black in the picture, nan in the "
                       "measures"),
            std::string::npos)
      << r.Err;
  // The qualities are 0, 1 and 2 and run fastest, so the faulted points are rows 0 and 3, one for
  // each amplitude.
  const std::vector<std::string> rows = Rows(ReadFile(measures));
  ASSERT_EQ(rows.size(), 6u);
  // The prefix is compared at its exact length: "0,1,nan" has 7 characters and "0,1.5,nan" below
  // has 9.
  EXPECT_EQ(rows[0].substr(0, 7), "0,1,nan") << rows[0];
  EXPECT_EQ(rows[3].substr(0, 9), "0,1.5,nan") << rows[3];
  EXPECT_NE(rows[1].substr(0, 7), "1,1,nan") << rows[1];
  const QImage image(QString::fromStdString(picture));
  // Stops here if the picture did not load or has another size, since the pixel positions below
  // are worked out for this size.
  ASSERT_EQ(image.size(), kPlanePictureSize);
  // The frame is computed from the size and font rather than written down, so the samples follow a
  // change of layout. With three columns and two rows, a sixth of the width and a quarter of the
  // height from either edge are the cell centres of the left column.
  const QRect frame = PlaneFrame(kPlanePictureSize, DiagramFont());
  // The left column, of both rows.
  for (const int y : {frame.top() + frame.height() / 4, frame.bottom() - frame.height() / 4})
    EXPECT_EQ(image.pixel(frame.left() + frame.width() / 6, y), qRgb(0, 0, 0)) << y;
}

/// The three outputs of a plane with the frequency across (the engine then takes the points
/// along the second axis), and what the tool said.
struct TPlaneOutputs {
  int Status;
  // The error text, then the contents of the three files rather than their paths, because the
  // directory they were in is gone once PlaneWith returns.
  std::string Err, Measures, Picture, Record;
};

// Runs a 4 x 5 plane in a directory of its own and returns what it wrote. `more` is put at the end
// of the command.
TPlaneOutputs PlaneWith(const std::vector<std::string>& more) {
  QTemporaryDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // The outputs are given as bare names and the working directory is moved instead. The record
  // contains the command, so a full temporary path would make the records of two runs differ. The
  // working directory belongs to the whole process, so nothing else may depend on it during the
  // run.
  std::filesystem::current_path(dir.path().toStdString());
  const TToolResult r = Sweep(
      Joined(Joined({"--vary",     "frequency", "--from",   "0.6",       "--to",       "0.7",
                     "--count",    "4",         "--vary2",  "amplitude", "--from2",    "1.4",
                     "--to2",      "1.1",       "--count2", "5",         "--quality",  "2",
                     "--measures", "m.csv",     "--png",    "p.png",     "--metadata", "r.json"},
                    kShortRuns),
             more));
  // Goes back before `dir` is destroyed, so that the process is not left standing in a deleted
  // directory.
  std::filesystem::current_path(before);
  return {r.Status, r.Err, ReadFile(dir.filePath("m.csv").toStdString()),
          ReadFile(dir.filePath("p.png").toStdString()),
          ReadFile(dir.filePath("r.json").toStdString())};
}

// With and without continuation (whose chains run along the frequency here).
TEST(PlaneTool, TheBytesDoNotDependOnTheThreadsOrTheWidth) {
  for (const std::vector<std::string>& start :
       {std::vector<std::string>{}, std::vector<std::string>{"--continuation"}}) {
    // The run on a single thread is the reference that the others are compared with.
    const TPlaneOutputs one = PlaneWith(Joined(start, {"--threads", "1"}));
    ASSERT_EQ(one.Status, 0) << one.Err;
    // 4 frequencies times 5 amplitudes give one row for each of 20 points.
    EXPECT_EQ(Rows(one.Measures).size(), 20u);
    // A PNG file starts with one non-text byte followed by these three letters, so this shows that
    // a picture was written at all before its bytes are compared.
    EXPECT_EQ(one.Picture.substr(1, 3), "PNG");
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{"--threads", "2"}, {"--threads", "3", "--width", "1"}}) {
      // Equal records also require that neither the thread count nor the width shows up in them,
      // although both change the command line here.
      const TPlaneOutputs r = PlaneWith(Joined(start, other));
      // On failure this prints the thread count, then 1 with continuation and 0 without.
      EXPECT_EQ(r.Measures, one.Measures) << other[1] << " " << start.size();
      EXPECT_EQ(r.Picture, one.Picture) << other[1] << " " << start.size();
      EXPECT_EQ(r.Record, one.Record) << other[1] << " " << start.size();
    }
  }
}

/// The record of `made` names its plane, and its command run again makes the same bytes.
void RemakeFromTheRecord(const TPlaneOutputs& made, bool continuation) {
  ASSERT_EQ(made.Status, 0) << made.Err;
  for (const char* member :
       {"\"vary2\": \"amplitude\"", "\"from2\": \"1.4\"", "\"to2\": \"1.1\"", "\"count2\": \"5\"",
        "\"amplitude\": \"1.4 to 1.1\"", "\"frequency\": \"0.6 to 0.7\""})
    EXPECT_NE(made.Record.find(member), std::string::npos) << member << "\n" << made.Record;
  // Compares two truth values, so it fails both when the entry is missing with continuation and
  // when it is present without.
  EXPECT_EQ(made.Record.find("\"continuation\": \"true\"") != std::string::npos, continuation)
      << made.Record;
  EXPECT_EQ(made.Record.find(" --continuation") != std::string::npos, continuation) << made.Record;
  // The command's words (none of them needs quoting here).
  const std::size_t start = made.Record.find("\"command\": \"");
  ASSERT_NE(start, std::string::npos) << made.Record;
  // 12 is the length of the text searched for, up to and including the quote that opens the value.
  // It must change along with that text.
  const std::size_t first = start + 12;
  std::vector<std::string> words;
  // Takes everything up to the next quote and splits it at white space. This works while no word
  // of the command holds a space or an escaped quote.
  std::istringstream command(made.Record.substr(first, made.Record.find('"', first) - first));
  for (std::string word; command >> word;) words.push_back(word);
  ASSERT_GE(words.size(), 2u);
  ASSERT_EQ(words.front(), "swaylab-sweep");
  // Sweep adds the program name itself, so it must not be passed as an argument too.
  words.erase(words.begin());
  // The recorded names are relative, so a fresh directory gives the second run its own files, and
  // what is compared below cannot be left over from the first.
  QTemporaryDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path().toStdString());
  const TToolResult again = Sweep(words);
  std::filesystem::current_path(before);
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(ReadFile(dir.filePath("m.csv").toStdString()), made.Measures);
  EXPECT_EQ(ReadFile(dir.filePath("p.png").toStdString()), made.Picture);
  // The record has to reproduce itself as well, including the command that was just run.
  EXPECT_EQ(ReadFile(dir.filePath("r.json").toStdString()), made.Record);
}

// The record says continuation, and its command has it.
TEST(PlaneTool, TheRecordsCommandRemakesTheOutputs) {
  for (const bool continuation : {false, true}) {
    const TPlaneOutputs made = PlaneWith(continuation ? std::vector<std::string>{"--continuation"}
                                                      : std::vector<std::string>{});
    RemakeFromTheRecord(made, continuation);
  }
}

/// A plane's PDF holds its points as one lossless image pixel each, a diagram's PDF its points as
/// shapes and no image; both are a page of the 1200 x 800 picture.
TEST(PlaneTool, PicturesForPrint) {
  QTemporaryDir dir;
  const std::string plane = dir.filePath("plane.pdf").toStdString();
  const std::string diagram = dir.filePath("diagram.pdf").toStdString();
  const std::vector<std::string> axis = {"--vary", "amplitude", "--from",  "1",
                                         "--to",   "1.5",       "--count", "4"};
  ASSERT_EQ(Sweep(Joined(Joined(axis, kShortRuns), {"--vary2", "quality", "--from2", "1.5", "--to2",
                                                    "2", "--count2", "3", "--picture", plane}))
                .Status,
            0);
  // The rows of a plain sweep would otherwise need a place among the results, so they go to the
  // null device and only the picture is kept.
  ASSERT_EQ(Sweep(Joined(Joined(axis, kShortRuns),
                         {"--engine", "ode", "--output", "/dev/null", "--picture", diagram}))
                .Status,
            0);
  const std::string planeBytes = ReadFile(plane), diagramBytes = ReadFile(diagram);
  // PDF pages are measured in points, 72 to the inch. At 96 pixels to the inch, 1200 x 72 / 96 =
  // 900 and 800 x 72 / 96 = 600.
  for (const std::string* pdf : {&planeBytes, &diagramBytes})
    EXPECT_EQ(test::PdfPageSize(*pdf), QSizeF(900, 600));
  // An image's dictionary stands uncompressed in a PDF, so a plain text search is enough to tell
  // whether the file has one.
  EXPECT_NE(planeBytes.find("/Subtype /Image"), std::string::npos);
  EXPECT_FALSE(test::HasLossyImage(planeBytes));
  EXPECT_EQ(diagramBytes.find("/Subtype /Image"), std::string::npos);
}

/// A point's measures, for the painter.
TRunMeasures Measured(int period, double rotation, TVerdict verdict, double lambda1 = -0.1) {
  // Names just the fields that colouring depends on and leaves the others at their defaults.
  // Lambda1 is negative unless given, as suits a motion that is not chaotic.
  return {.Lambda1 = lambda1, .Period = period, .Rotation = rotation, .Verdict = verdict};
}

TEST(PlanePicture, EachPointsCellHasTheColourOfItsClassWhereItsValuesAre) {
  // The first axis runs downwards: its first value is drawn at the right.
  TPlaneSettings settings;
  settings.Across.Texts = DefaultFieldTexts();
  settings.Across.Varied = TParameterField::QualityFactor;
  settings.Across.From = "2";
  settings.Across.To = "1";
  // From 2 down to 1 in five values: 2, 1.75, 1.5, 1.25 and 1. Index 0 is therefore the rightmost
  // column.
  settings.Across.Count = 5;
  settings.Varied2 = TParameterField::ForceAmplitude;
  settings.From2 = "1";
  settings.To2 = "1.5";
  settings.Count2 = 2;
  const TCheckedPlane plane(settings);
  TPlaneResults results(plane);
  // One entry for each of the 5 x 2 points, first axis fastest. Each is meant to fall in a class
  // of its own, with the two directions of rotation counted apart.
  const TRunMeasures points[] = {
      Measured(1, 0, TVerdict::Periodic),     Measured(2, 0, TVerdict::Periodic),
      Measured(4, 0, TVerdict::Periodic),     Measured(8, 0, TVerdict::Periodic),
      Measured(3, 0, TVerdict::Periodic),     Measured(1, 1, TVerdict::Periodic),
      Measured(1, -1, TVerdict::Periodic),    Measured(0, 0, TVerdict::Chaotic, 0.2),
      Measured(0, 0, TVerdict::Undetermined), Measured(0, 0, TVerdict::Undetermined)};
  for (const TRunMeasures& measures : points) {
    TValueResult result;
    result.Measures = measures;
    // Done() is 9 just before the tenth point is added. That point has the same measures as the
    // ninth, so the fault alone has to give it a different class and colour.
    if (results.Done() == 9) result.Fault = "Floating point overflow.";
    results.Add(std::move(result));
  }
  const QImage picture = PlanePicture(results);
  ASSERT_EQ(picture.size(), kPlanePictureSize);
  // 100 x 40 pixels for 5 x 2 points make each cell 20 x 20, which keeps the centres below at
  // whole pixels.
  QImage cells(100, 40, QImage::Format_RGB32);
  cells.fill(Qt::white);
  PaintPlanePoints(cells, results);
  std::vector<QRgb> seen;
  for (std::size_t p = 0; p < results.Size(); ++p) {
    const int i = static_cast<int>(p % 5), j = static_cast<int>(p / 5);
    // Columns count from the right because the first axis falls, and rows from the bottom because
    // the second rises. Point 7 has i = 2 and j = 1, so its centre is (50, 10).
    const QPoint centre((4 - i) * 20 + 10, (1 - j) * 20 + 10);
    const QRgb colour = cells.pixel(centre);
    // 0.2 is the top of the chaos scale because the one chaotic point above has that lambda1.
    EXPECT_EQ(colour, PlanePointColour(results.Point(p), 0.2).rgb()) << p;
    // Comparing with the colours seen so far covers every pair once, so two classes that look
    // alike are found wherever they stand.
    for (const QRgb other : seen) EXPECT_NE(colour, other) << "point " << p << " shares a colour";
    seen.push_back(colour);
  }
  EXPECT_EQ(PlaneClass(results.Point(9)), TPlaneClass::Faulted);
  // The fault, the last point (i 4, j 1): the lowest quality, at the left of the top row.
  EXPECT_EQ(cells.pixel(10, 10), qRgb(0, 0, 0));
}

TEST(PlanePicture, ChaosDarkensWithLambda1AndPointsNotRunStayWhite) {
  // The second argument is the top of the scale, and a lambda1 equal to it gets the full colour of
  // the class.
  EXPECT_EQ(ChaosShade(0.5, 0.5), PlaneClassColour(TPlaneClass::Chaos));
  // A higher grey value is a lighter colour, so 0.1 must come out paler than 0.3 on the same
  // scale.
  EXPECT_GT(qGray(ChaosShade(0.1, 0.5).rgb()), qGray(ChaosShade(0.3, 0.5).rgb()));
  EXPECT_EQ(PlanePointColour(std::nullopt, 1), QColor(Qt::white));
}

TEST(PlaneTool, BadInputIsRefusedNamingTheOptionAndWritesNoFile) {
  QTemporaryDir dir;
  const std::string measures = dir.filePath("m.csv").toStdString();
  const std::string picture = dir.filePath("p.png").toStdString();
  const std::vector<std::string> across = {"--vary", "amplitude", "--from",  "1",
                                           "--to",   "1.5",       "--count", "3"};
  const std::vector<std::string> second = {"--vary2", "quality", "--from2",  "1",
                                           "--to2",   "2",       "--count2", "2"};
  const std::vector<std::string> outputs = {"--measures", measures, "--png", picture};
  // One refused command. Message need only occur somewhere in the error text. Status 2 stands for
  // a bad command and 1 for an output that cannot be written; WithUsage matters for status 2
  // alone.
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    const char* Message;
    bool WithUsage = true;
  };
  // Two numbers behind the limits: 4096 x 2048 is 8388608 points, twice the 4194304 allowed, and
  // the span from -1e308 to 1e308 is 2e308, beyond the largest double of about 1.8e308.
  const TCase cases[] = {
      {Joined(
           Joined(across, {"--vary2", "amplitude", "--from2", "1", "--to2", "2", "--count2", "2"}),
           outputs),
       2, "--vary and --vary2 both name amplitude: choose two different parameters"},
      {Joined(Joined(across, {"--vary2", "gravity", "--from2", "1", "--to2", "2", "--count2", "2"}),
              outputs),
       2, "--vary2: 'gravity' is not a parameter to vary"},
      {Joined(Joined(across, {"--from2", "1", "--to2", "2", "--count2", "2"}), outputs), 2,
       "--from2 belongs to a second axis: give --vary2 NAME too"},
      {Joined(Joined(across, {"--count2", "2"}), outputs), 2,
       "--count2 belongs to a second axis: give --vary2 NAME too"},
      {Joined(Joined(across, {"--vary2", "quality", "--to2", "2", "--count2", "2"}), outputs), 2,
       "the second axis needs --from2 A and --to2 B"},
      {Joined(Joined(across, {"--vary2", "quality", "--from2", "1", "--to2", "2"}), outputs), 2,
       "how many values on the second axis? (--count2 K)"},
      {Joined(Joined(across, {"--vary2", "quality", "--from2", "1", "--to2", "2", "--count2", "0"}),
              outputs),
       2, "--count2 must be a whole number of at least 1, not '0'"},
      {Joined(Joined(across, {"--vary2", "quality", "--from2", "", "--to2", "2", "--count2", "2"}),
              outputs),
       2, "--from2: "},
      {Joined(Joined(across, {"--vary2", "quality", "--from2", "1", "--to2", "x", "--count2", "2"}),
              outputs),
       2, "--to2: 'x' is not a valid floating point value."},
      {Joined(Joined(across, {"--vary2", "quality", "--from2", "-1e308", "--to2", "1e308",
                              "--count2", "3"}),
              outputs),
       2, "--from2 to --to2: the values from -1e308 to 1e308 are too far apart to step"},
      {Joined(Joined({"--vary", "amplitude", "--from", "1", "--to", "1.5", "--count", "4096"},
                     {"--vary2", "quality", "--from2", "1", "--to2", "2", "--count2", "2048"}),
              outputs),
       2, "--count and --count2: a plane of 4096 × 2048 points is more than the 4194304"},
      {Joined(Joined(across, second), {"--quality", "2", "--measures", measures}), 2,
       "--quality is the parameter that varies (--vary2)"},
      {Joined(Joined(across, second), {"--output", measures}), 2,
       "--output: a plane writes no rows; give --measures, --png or --metadata"},
      {Joined(Joined(across, second), {"--engine", "map", "--per-crossing", "--png", picture}), 2,
       "--per-crossing: a plane writes no rows"},
      {Joined(Joined(across, second), {"--plot", "theta", "--png", picture}), 2,
       "--plot: a plane's picture has no vertical quantity"},
      {Joined(Joined(across, {"--continuation"}), outputs), 2,
       "--continuation applies to a plane only: give --vary2 NAME too"},
      {Joined(Joined(across, second), {"--engine", "map", "--continuation", "--png", picture}), 2,
       "--continuation hands on the equation's state at the drive's phase 0: the map's cannot be "
       "handed on exactly; leave out --engine map"},
      {Joined(across, second), 2,
       "a plane writes only --measures, --png and --metadata: give at least one"},
      {Joined(Joined(across, second), {"--measures", measures, "--png", measures}), 2,
       "name the same file", false},
      // A fixed parameter that does not convert is told without the usage.
      {Joined(Joined(across, second), {"--frequency", "fast", "--measures", measures}), 2,
       "'fast' is not a valid floating point value.", false},
      // Unwritable outputs: told before any point runs, and the other files are not left.
      {Joined(Joined(across, second),
              {"--png", picture, "--measures", dir.filePath("none/m.csv").toStdString()}),
       1, "cannot write the measures '"},
      {Joined(Joined(across, second),
              {"--measures", measures, "--png", dir.filePath("none/p.png").toStdString()}),
       1, "cannot write the picture '"},
      {Joined(Joined(across, second),
              {"--measures", measures, "--metadata", dir.filePath("none/r.json").toStdString()}),
       1, "cannot write the record '"},
  };
  for (const TCase& c : cases) {
    const TToolResult r = Sweep(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Message << "\n" << r.Err;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    // The usage text must appear for a status 2 case that expects it and be absent otherwise, so
    // both directions are checked.
    EXPECT_EQ(r.Err.find("Usage: swaylab-sweep") != std::string::npos, c.Status == 2 && c.WithUsage)
        << r.Err;
    EXPECT_EQ(r.Out, "");
    // The directory is shared by all cases, so a file left by one also fails those after it; look
    // at the first message. In the last three cases this covers the output that could have been
    // written.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path().toStdString())) << c.Message;
  }
}

}  // namespace
}  // namespace swaylab
