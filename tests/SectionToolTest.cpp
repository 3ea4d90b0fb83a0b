#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/SectionTool.h"
#include "platform/runtime/NumberText.h"

namespace swaylab {
namespace {

struct TToolResult {
  int Status;
  std::string Out, Err;
};

std::string ReadAll(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

TToolResult RunTool(std::vector<const char*> args) {
  args.insert(args.begin(), "swaylab-section");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = RunSectionTool(static_cast<int>(args.size()), args.data(), out, err);
  return {status, ReadAll(out), ReadAll(err)};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find('\n', start)) != std::string::npos)
    lines.push_back(text.substr(start, end - start)), start = end + 1;
  return lines;
}

TEST(SectionTool, WritesOneRowPerSectionStep) {
  const TToolResult r = RunTool({"--steps", "3000", "--skip=0"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");  // no progress where standard error is no terminal
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "step,time,theta,omega,theta_plot,pixel_x,pixel_y");
  EXPECT_EQ(lines[1], "0,0.0001,1.0001000010000001,0.99999084699860741,1.0001000010000001,510,236");
  EXPECT_EQ(lines[21].substr(0, 3), "20,");
}

TEST(SectionTool, TheFirstRowOfTheDefaultRun) {
  const TToolResult r = RunTool({"--steps", "94300"});
  ASSERT_EQ(r.Status, 0);
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[1].substr(0, 45), "94226,9.4226999999913783,-5.5302368358415377,");
  EXPECT_EQ(lines[1].substr(lines[1].size() - 8), ",481,363");
}

TEST(SectionTool, FaultsKeepTheRowsWritten) {
  const TToolResult r = RunTool({"--skip", "0", "--quality", "-2"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "Invalid floating point operation.\n");
  EXPECT_GT(Lines(r.Out).size(), 22u);
}

TEST(SectionTool, ConversionErrorsUseTheErrorBoxText) {
  const TToolResult r = RunTool({"--steps", "2000 "});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "'2000 ' is not a valid integer value.\n");
  EXPECT_EQ(Lines(r.Out).size(), 1u);
}

TEST(SectionTool, BadUsageExitsWithTwo) {
  for (const auto& args :
       std::vector<std::vector<const char*>>{{"--bogus"}, {"--steps"}, {"steps"}}) {
    const TToolResult r = RunTool(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("Usage: swaylab-section"), std::string::npos);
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
  SetDecimalSeparator('.');
  EXPECT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1].substr(0, 9), "0,0.0001,");  // the CSV keeps its points
  EXPECT_EQ(lines[1].substr(9, 4), "1.50");
}

TEST(SectionTool, DrawsThePictureOfTheRun) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("run.png").toStdString();
  const TToolResult r = RunTool({"--steps", "94300", "--png", path.c_str()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Lines(r.Out).size(), 44u);
  const QImage image(QString::fromStdString(path));
  ASSERT_EQ(image.size(), QSize(782, 660));
  const auto rgb = [&](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
  // The first square fills (480, 362) to (481, 363); the run's later squares lie left of it.
  EXPECT_EQ(rgb(480, 362), 0x000000u);
  EXPECT_EQ(rgb(481, 363), 0x000000u);
  EXPECT_EQ(rgb(482, 363), 0xFFFF00u);
  EXPECT_EQ(rgb(481, 364), 0xFFFF00u);
  EXPECT_EQ(rgb(100, 333), 0xFF0000u);  // the axes
  EXPECT_EQ(rgb(5, 5), 0x800000u);      // the window's ground
}

TEST(SectionTool, PictureShowsWhatWasDrawnBeforeAFault) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("fault.png").toStdString();
  const TToolResult r = RunTool({"--steps", "0", "--png", path.c_str()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "Invalid floating point operation.\n");
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.pixel(100, 333) & 0xFFFFFF, 0xFF0000u);  // the first drawing of the axes
}

TEST(SectionTool, AnUnwritablePictureFailsButKeepsTheRows) {
  const TToolResult r =
      RunTool({"--steps", "3000", "--skip", "0", "--png", "/nonexistent-folder/x.png"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("cannot write the picture '/nonexistent-folder/x.png'"), std::string::npos)
      << r.Err;
  EXPECT_EQ(Lines(r.Out).size(), 22u);
}

TEST(SectionTool, AnUnwritableOutputIsAnError) {
  std::FILE* out = std::fopen("/dev/full", "w");
  if (out == nullptr) GTEST_SKIP() << "no /dev/full";
  std::FILE* err = std::tmpfile();
  const char* args[] = {"swaylab-section", "--steps", "3000", "--skip", "0"};
  EXPECT_EQ(RunSectionTool(5, args, out, err), 1);
  std::fclose(out);
  EXPECT_NE(ReadAll(err).find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace swaylab
