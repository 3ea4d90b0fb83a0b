/*
 * Calls AnswerStartOptions with made-up command lines and checks its three results: the status,
 * the text for standard output and the text for errors. Answer builds the argument array and
 * collects both outputs in temporary files, and the first help test searches the text it returns.
 * The last test passes its own streams, as it needs an output that refuses writes.
 */
#include "app/StartOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ToolRunner.h"
#include "app/KeyList.h"

namespace swaylab {
namespace {

struct TAnswer {
  std::optional<int> Status;
  std::string Out, Err;
};

// The default argument is evaluated anew at each call that omits it, so no two such answers share
// an output file.
TAnswer Answer(const std::vector<const char*>& args, std::FILE* out = std::tmpfile()) {
  std::vector<const char*> argv = {"swaylab"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::FILE* err = std::tmpfile();
  const auto status = AnswerStartOptions(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, test::ReadAll(out), test::ReadAll(err)};
}

struct TStartCase {
  const char* Name;
  std::vector<const char*> Args;
  std::optional<int> Status;
  std::string OutStart;  // empty: nothing may be written
};

class StartOptions : public ::testing::TestWithParam<TStartCase> {};

TEST_P(StartOptions, AnswersHelpAndVersionAndLeavesTheRestToTheWindow) {
  const TStartCase& c = GetParam();
  const TAnswer answer = Answer(c.Args);
  EXPECT_EQ(answer.Status, c.Status);
  // An empty OutStart would match any output here, hence the separate check below.
  EXPECT_EQ(answer.Out.substr(0, c.OutStart.size()), c.OutStart);
  if (c.OutStart.empty()) {
    EXPECT_EQ(answer.Out, "");
  }
  EXPECT_EQ(answer.Err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartOptions,
    ::testing::Values(
        TStartCase{"Help", {"--help"}, 0, "Usage: swaylab [--help] [--version]\n"},
        TStartCase{"ShortHelp", {"-h"}, 0, "Usage: swaylab"},
        TStartCase{"HelpAfterQtOptions", {"-platform", "offscreen", "--help"}, 0, "Usage: swaylab"},
        TStartCase{"Version", {"--version"}, 0, "swaylab " SWAYLAB_VERSION "\n"},
        TStartCase{"NoArguments", {}, std::nullopt, ""},
        TStartCase{"QtOptions", {"-platform", "offscreen"}, std::nullopt, ""},
        TStartCase{"AWordThatIsNoOption", {"help"}, std::nullopt, ""}),
    [](const ::testing::TestParamInfo<TStartCase>& info) { return info.param.Name; });

TEST(StartOptionsHelp, NamesTheKeysTheMouseAndTheTwoTools) {
  const std::string help = Answer({"--help"}).Out;
  for (const char* part : {"Esc", "Enter", "left click", "right click", "Ctrl+S", "Ctrl+Shift+S",
                           "Ctrl+C", "swaylab-section", "swaylab-sweep", "swaylab(1)"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  // Every key and mouse action of the window, as the help window lists them.
  for (const TKeyHelp& key : kWindowKeys) {
    EXPECT_NE(help.find(key.Keys), std::string::npos) << key.Keys;
    // The search is literal: a description broken over two lines of the help would not be found.
    EXPECT_NE(help.find(key.What), std::string::npos) << key.What;
  }
  // Lines fit a terminal of 80 columns, and the manual page made from them.
  std::istringstream lines(help);
  // size() counts bytes, so a character of several bytes in UTF-8 uses up more than one of the 80.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(StartOptionsHelp, AnOutputThatCannotBeWrittenIsAnErrorWithTheReason) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::FILE* err = std::tmpfile();
  const char* argv[] = {"swaylab", "--help"};
  // Writes to /dev/full fail with ENOSPC, but stdio may hold a short text back until a flush; the
  // status 1 must come before the fclose below.
  EXPECT_EQ(AnswerStartOptions(2, argv, full, err), 1);
  std::fclose(full);
  EXPECT_EQ(test::ReadAll(err),
            "swaylab: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace swaylab
