/*
 * Calls the command-line tool's entry function inside the test process and checks its exit status,
 * its rows on the output stream, its messages on the error stream and the pictures it writes.
 * Status 0 stands for success, 1 for a run or a write that failed, and 2 for arguments refused
 * before the run. Most tests pass their arguments through one helper and split the captured output
 * into lines. Those that need a particular output stream, such as a full device, call the entry
 * function directly.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "PdfPage.h"
#include "ToolRunner.h"
#include "runtime/NumberText.h"
#include "tools/section/SectionTool.h"

namespace swaylab {
namespace {

using test::ReadAll;
using test::TToolResult;

// The arguments come without the program's name, which is handed over separately.
TToolResult RunTool(const std::vector<std::string>& args) {
  return test::RunToolEntry(RunSectionTool, "swaylab-section", args);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  // Only text ended by a line break counts: a last line cut short is dropped, so the line counts
  // below are counts of complete rows.
  while ((end = text.find('\n', start)) != std::string::npos)
    lines.push_back(text.substr(start, end - start)), start = end + 1;
  return lines;
}

TEST(SectionTool, WritesOneRowPerSectionStep) {
  const TToolResult r = RunTool({"--steps", "3000", "--skip=0"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");  // no progress where standard error is no terminal
  const auto lines = Lines(r.Out);
  // The header and steps 0 to 20.
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "step,time,theta,omega,theta_plot,pixel_x,pixel_y");
  // The row of step 0 has time 0.0001, not 0: it shows the state after the step was made.
  EXPECT_EQ(lines[1], "0,0.0001,1.0001000010000001,0.99999084699860741,1.0001000010000001,510,236");
  EXPECT_EQ(lines[21].substr(0, 3), "20,");
}

TEST(SectionTool, TheFirstRowOfTheDefaultRun) {
  const TToolResult r = RunTool({"--steps", "94300"});
  ASSERT_EQ(r.Status, 0);
  const auto lines = Lines(r.Out);
  // 94300 steps end after the first run, 94226 to 94268, and before the next, which leaves the
  // header and 43 rows.
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[1].substr(0, 45), "94226,9.4226999999913783,-5.5302368358415377,");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), ",481,363");
}

/// The middle row of each run of consecutive steps in the full output.
std::vector<std::string> MiddleRows(const std::vector<std::string>& lines) {
  std::vector<std::string> middles;
  std::vector<std::string> run;
  long previous = -2;
  // Starts at 1 to leave out the header and goes one past the end, where the step of -2 follows no
  // other and so closes the last run.
  for (std::size_t i = 1; i <= lines.size(); ++i) {
    // stol stops at the first comma, so it reads just the step column.
    const long step = i < lines.size() ? std::stol(lines[i]) : -2;
    if (!run.empty() && step != previous + 1) {
      // A run of 43 gives index 21, its exact middle; a run of 42 gives index 20, the earlier of
      // its two middle rows.
      middles.push_back(run[(run.size() - 1) / 2]);
      run.clear();
    }
    if (i < lines.size()) run.push_back(lines[i]);
    previous = step;
  }
  return middles;
}

TEST(SectionTool, PerCrossingWritesTheMiddleRowOfEachRun) {
  const TToolResult full = RunTool({});
  const TToolResult crossings = RunTool({"--per-crossing"});
  ASSERT_EQ(crossings.Status, 0);
  const auto lines = Lines(crossings.Out);
  ASSERT_EQ(lines.size(), 213u);  // the header and 212 crossings
  EXPECT_EQ(lines[0], Lines(full.Out)[0]);
  // The expected rows are worked out here from the full output, so the test also holds the tool to
  // the same text in each row.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), MiddleRows(Lines(full.Out)));
  // A run ended by a fault gives the middle of the crossing it was in, then the fault.
  const TToolResult faulted = RunTool({"--skip", "0", "--quality", "-2", "--per-crossing"});
  const TToolResult faultedFull = RunTool({"--skip", "0", "--quality", "-2"});
  EXPECT_EQ(faulted.Status, 1);
  EXPECT_EQ(faulted.Err, "Invalid floating point operation.\n");
  const auto faultedLines = Lines(faulted.Out);
  EXPECT_EQ(std::vector<std::string>(faultedLines.begin() + 1, faultedLines.end()),
            MiddleRows(Lines(faultedFull.Out)));
}

TEST(SectionTool, FaultsKeepTheRowsWritten) {
  const TToolResult r = RunTool({"--skip", "0", "--quality", "-2"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "Invalid floating point operation.\n");
  // The first run of steps with its header takes 22 lines, so more than that shows that rows from
  // later in the run were kept too.
  EXPECT_GT(Lines(r.Out).size(), 22u);
}

TEST(SectionTool, ConversionErrorsUseTheErrorBoxText) {
  const TToolResult r = RunTool({"--steps", "2000 "});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "--steps: '2000 ' is not a valid integer value.\n");
  // The blank after the number makes it invalid. The header is already out by then, and no row
  // follows it.
  EXPECT_EQ(Lines(r.Out).size(), 1u);
}

TEST(SectionTool, BadUsageExitsWithTwo) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"steps"}, "unknown option 'steps'"},
      {{"--steps"}, "option '--steps' needs a text"},
      {{"--png"}, "option '--png' needs a text"},
  };
  for (const auto& [args, message] : cases) {
    const TToolResult r = RunTool(args);
    EXPECT_EQ(r.Status, 2) << message;
    EXPECT_NE(r.Err.find(message), std::string::npos) << r.Err;
    // Unlike a bad value, bad usage is noticed before even the header is written.
    EXPECT_EQ(r.Out, "");
  }
}

TEST(SectionTool, HelpListsEveryOption) {
  const TToolResult r = RunTool({"--help"});
  EXPECT_EQ(r.Status, 0);
  for (const char* option : {"--theta0", "--omega0", "--frequency", "--position", "--quality",
                             "--amplitude", "--steps", "--skip", "--pixel", "--scale"})
    EXPECT_NE(r.Out.find(option), std::string::npos) << option;
}

TEST(SectionTool, DefaultsAndCsvFollowTheSeparator) {
  SetDecimalSeparator(',');
  const TToolResult r = RunTool({"--steps", "5", "--skip", "0", "--theta0", "1,5"});
  // The separator is shared by the whole process. It is put back before the first check, since a
  // failed ASSERT leaves the test at once and later tests would then read numbers with a comma.
  SetDecimalSeparator('.');
  EXPECT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  // The step count names the last step, so 5 gives steps 0 to 5: six rows and the header.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1].substr(0, 9), "0,0.0001,");  // the CSV keeps its points
  EXPECT_EQ(lines[1].substr(9, 4), "1.50");
}

TEST(SectionTool, DrawsThePictureOfTheRun) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("run.png").toStdString();
  const TToolResult r = RunTool({"--steps", "94300", "--png", path.c_str()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // As many lines as without a picture: drawing does not disturb the rows.
  EXPECT_EQ(Lines(r.Out).size(), 44u);
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(782, 660));
  const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  // The first square fills (480, 362) to (481, 363); the run's later squares lie left of it.
  EXPECT_EQ(rgb(480, 362), 0x000000u);
  EXPECT_EQ(rgb(481, 363), 0x000000u);
  // One pixel right of the square, and one below it in the next check, the yellow ground shows,
  // which fixes the square's far edges.
  EXPECT_EQ(rgb(482, 363), 0xFFFF00u);
  EXPECT_EQ(rgb(481, 364), 0xFFFF00u);
  EXPECT_EQ(rgb(100, 333), 0xFF0000u);  // the axes
  EXPECT_EQ(rgb(5, 5), 0x800000u);      // the window's ground
}

/// --picture draws the same run as a PDF page of the picture's size, its points shapes and no
/// pixels, or as a PNG of --png-scale times the pixels; a name of another kind is refused before
/// the run.
TEST(SectionTool, PicturesForPrint) {
  QTemporaryDir dir;
  const std::string pdf = dir.filePath("run.pdf").toStdString();
  ASSERT_EQ(RunTool({"--steps", "94300", "--picture", pdf}).Status, 0);
  const std::string bytes = test::ReadFile(pdf);
  // A pixel becomes 0.75 points: 782 * 0.75 = 586.5, which is rounded to 587, and 660 * 0.75 =
  // 495.
  EXPECT_EQ(test::PdfPageSize(bytes), QSizeF(587, 495));
  // An embedded pixel image would carry this entry in the PDF.
  EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);

  const std::string png = dir.filePath("run.png").toStdString();
  ASSERT_EQ(RunTool({"--steps", "94300", "--picture", png, "--png-scale", "2"}).Status, 0);
  const QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(1564, 1320));
  const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  // Columns 480 to 481 become 960 to 963 and rows 362 to 363 become 724 to 727, so column 964 is
  // the first one outside.
  EXPECT_EQ(rgb(960, 724), 0x000000u);  // the first square, (480, 362) to (481, 363), twice
  EXPECT_EQ(rgb(963, 727), 0x000000u);
  EXPECT_EQ(rgb(964, 727), 0xFFFF00u);
  EXPECT_EQ(rgb(200, 667), 0xFF0000u);  // the axis along y = 333

  const std::string svg = dir.filePath("run.svg").toStdString();
  const TToolResult refused = RunTool({"--picture", svg});
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("--picture: the file's name must end in .png or .pdf"),
            std::string::npos)
      << refused.Err;
  // The refusal comes before the header, and no file is made under the refused name.
  EXPECT_EQ(refused.Out, "");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(svg)));
}

TEST(SectionTool, PictureShowsWhatWasDrawnBeforeAFault) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("fault.png").toStdString();
  // Zero steps fault after the axes have been drawn once, which leaves something to find in the
  // picture.
  const TToolResult r = RunTool({"--steps", "0", "--png", path.c_str()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "Invalid floating point operation.\n");
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(100, 333) & 0xFFFFFF, 0xFF0000u);  // the first drawing of the axes
}

TEST(SectionTool, AnUnwritablePictureFailsWithItsReasonButKeepsTheRows) {
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent-folder/x.png", "No such file or directory"},
      {"/dev/full", "No space left on device"},
      {"/", "Is a directory"},
  };
  for (const auto& [path, reason] : cases) {
    const TToolResult r = RunTool({"--steps", "3000", "--skip", "0", "--png", path});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find("cannot write the picture '" + std::string(path) + "': " + reason),
              std::string::npos)
        << r.Err;
    // The rows are complete, header and steps 0 to 20, although the status reports the failed
    // picture.
    EXPECT_EQ(Lines(r.Out).size(), 22u);
  }
}

TEST(SectionTool, APictureIntoAPipeOrDeviceLeavesItWhatItIs) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("pipe").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe at one end waits for the other end, so the reader needs a thread of its own
  // while the tool writes.
  std::thread reader([&] {
    std::FILE* in = std::fopen(fifo.c_str(), "rb");
    if (in != nullptr) received = ReadAll(in);
  });
  const TToolResult toPipe = RunTool({"--steps", "100", "--png", fifo.c_str()});
  // The text that the thread fills may be read only after this.
  reader.join();
  EXPECT_EQ(toPipe.Status, 0) << toPipe.Err;
  // These eight bytes open a PNG file, so the pipe carried the picture from its very start.
  EXPECT_EQ(received.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(received)).size(), QSize(782, 660));
  struct stat info;
  ASSERT_EQ(stat(fifo.c_str(), &info), 0);
  // Replacing the path with a finished file would have left a regular file here.
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  const TToolResult toNull = RunTool({"--steps", "100", "--png", "/dev/null"});
  EXPECT_EQ(toNull.Status, 0) << toNull.Err;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

TEST(SectionTool, APictureThroughALinkReplacesItsTargetAndKeepsTheLink) {
  QTemporaryDir dir;
  const QString target = dir.filePath("target.png"), link = dir.filePath("link.png");
  QFile old(target);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // Read and write for the owner and read for the group, 0640, is what the check further down
  // expects to find again.
  ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
  ASSERT_TRUE(QFile::link(target, link));
  const TToolResult r = RunTool({"--steps", "100", "--png", link.toUtf8().constData()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  // The target is opened by its own name, so its new content did not end up in a file that took
  // the link's place.
  EXPECT_EQ(QImage(target).size(), QSize(782, 660));
  struct stat info;
  ASSERT_EQ(stat(target.toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the file keeps its permissions
  // The two entries are the target and the link; a temporary file, hidden or not, would be a
  // third.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);  // no leftovers
}

TEST(SectionTool, APictureOverTheRowsIsRefusedBeforeTheRun) {
  QTemporaryDir dir;
  const std::string rows = dir.filePath("rows.csv").toStdString();
  // Opened for reading as well, so that the test can look at what the tool wrote.
  std::FILE* out = std::fopen(rows.c_str(), "w+");
  ASSERT_NE(out, nullptr);
  std::FILE* err = std::tmpfile();
  // This second path has a different name but leads to the same open file, so comparing names
  // alone would not catch it.
  const std::string byDescriptor = "/proc/self/fd/" + std::to_string(fileno(out));
  for (const std::string& path : {rows, byDescriptor}) {
    const char* args[] = {"swaylab-section", "--steps", "3000", "--png", path.c_str()};
    EXPECT_EQ(RunSectionTool(5, args, out, err), 2) << path;
  }
  EXPECT_NE(ReadAll(err).find("is the file the rows are written to"), std::string::npos);
  // Still empty after both attempts, so neither got as far as the header.
  EXPECT_EQ(ReadAll(out), "");
}

TEST(SectionTool, AnUnwritableUsageIsAnError) {
  // The device can be opened but refuses what is written. With a buffered stream the error may
  // appear only on flushing, so the tool has to check that before it reports success.
  std::FILE* out = std::fopen("/dev/full", "w");
  if (out == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  const char* args[] = {"swaylab-section", "--help"};
  EXPECT_EQ(RunSectionTool(2, args, out, err), 1);
  std::fclose(out);
  EXPECT_EQ(ReadAll(err), "swaylab-section: cannot write the usage: No space left on device\n");
}

TEST(SectionTool, AnUnwritableOutputIsAnError) {
  std::FILE* out = std::fopen("/dev/full", "w");
  if (out == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  const char* args[] = {"swaylab-section", "--steps", "3000", "--skip", "0"};
  // The same device with rows instead of the usage: a run without a fault still ends with 1 when
  // its rows cannot be written.
  EXPECT_EQ(RunSectionTool(5, args, out, err), 1);
  std::fclose(out);
  EXPECT_NE(ReadAll(err).find("cannot write"), std::string::npos);
}

/// --section phase: one row per drive period, the same rows in the sweep; the default stays the
/// cosine test.
TEST(SectionTool, SectionAtTheExactPhase) {
  // The cosine test would give a crossing several rows or none; here each passing of the phase
  // gives exactly one. The last one is at 1 + 20 pi = 63.8, and the next, at 70.1, lies beyond
  // 66.7.
  const TToolResult phase =
      RunTool({"--section", "phase", "--position", "1", "--steps", "1000000", "--skip", "0"});
  ASSERT_EQ(phase.Status, 0) << phase.Err;
  // 100 s of the drive reach a phase of 66.7: it passes 1 + 2 pi k for k = 0 to 10.
  EXPECT_EQ(Lines(phase.Out).size(), 1u + 11u);
  const TToolResult cosine = RunTool({"--section", "cosine", "--steps", "300000"});
  // Naming the cosine test gives the same output as leaving the option out, which makes it the
  // default.
  EXPECT_EQ(cosine.Out, RunTool({"--steps", "300000"}).Out);
  const TToolResult bad = RunTool({"--section", "sine"});
  EXPECT_EQ(bad.Status, 2);
  EXPECT_NE(bad.Err.find("--section takes cosine or phase, not 'sine'"), std::string::npos);
}

}  // namespace
}  // namespace swaylab
