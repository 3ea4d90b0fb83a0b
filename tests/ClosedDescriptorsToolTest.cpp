/*
 * Runs two command-line programs as child processes with some standard descriptors closed, and
 * compares each run with one where all three are open. A process that opens a file gets the lowest
 * free descriptor, so with output closed a newly opened file can become descriptor 1 and receive
 * whatever is printed there. For each row of the table, the test makes the reference run first,
 * then the run under test, and compares exit status, captured text and picture bytes. Both runs
 * capture into the same two files, so RunProgram reads them back before it returns.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace swaylab {
namespace {

struct TRun {
  // Stays -1 unless the child exits by itself: a failed fork, a failed wait or death by a signal
  // never looks like an exit status.
  int Status = -1;
  std::string Out, Err;
};

// A file that is missing or cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
  // place before a child starts.
  std::ofstream(path, std::ios::binary) << bytes;
}

/// Runs the program with standard input from /dev/null, output and error into files of `dir`,
/// and the standard descriptors `closed[fd]` closed.
TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const bool (&closed)[3], const QDir& dir) {
  // The array only borrows the strings' characters, so `program` and `args` must outlive the exec;
  // the null pointer added below ends the list for execv.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const std::string out = dir.filePath("out.txt").toStdString();
  const std::string err = dir.filePath("err.txt").toStdString();
  const pid_t child = fork();
  if (child == 0) {
    // The parent needs its own descriptors 0 to 2 open: these files then get numbers from 3 up,
    // and closing them after the dup2 calls removes only the spare copies. O_TRUNC clears the text
    // of the run before.
    const int files[3] = {open("/dev/null", O_RDONLY),
                          open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                          open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
    for (int fd = 0; fd <= 2; ++fd) dup2(files[fd], fd);
    for (int fd = 0; fd <= 2; ++fd) {
      close(files[fd]);
      // The capture file exists even when its descriptor is closed here; it just stays empty.
      if (closed[fd]) close(fd);
    }
    execv(program.c_str(), argv.data());
    // Reached only if execv fails. _exit leaves without running the test process's exit handlers
    // or flushing its copied buffers a second time.
    _exit(127);
  }
  TRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    run.Status = WEXITSTATUS(status);
  run.Out = ReadFile(out);
  run.Err = ReadFile(err);
  return run;
}

/// The program's own error text: the lines that a sanitizer's runtime may add ("==1234==WARNING:
/// invalid path to external symbolizer!" where no symbolizer is installed) left out, so that
/// two runs compare alike whatever their process ids.
std::string WithoutSanitizerChatter(const std::string& text) {
  std::istringstream lines(text);
  std::string line, kept;
  while (std::getline(lines, line)) {
    // The search starts after the leading "==". For "==1234==WARNING" it stops at 6, where the
    // second "==" must stand. A result of 2 means no digits, as in "====", and such a line is
    // kept; npos is ruled out before compare, which would throw on it.
    const std::size_t digits = line.find_first_not_of("0123456789", 2);
    const bool sanitizer = line.rfind("==", 0) == 0 && digits != 2 && digits != std::string::npos &&
                           line.compare(digits, 2, "==") == 0;
    if (sanitizer || line == "Failed to use and restart external symbolizer!") continue;
    kept += line + "\n";
  }
  return kept;
}

struct TClosedCase {
  const char* Name;
  const char* Program;
  std::vector<std::string> Args;  // "PICTURE" stands for the picture's path
  bool Closed[3];                 // standard input, output, error
  // The exit status expected of both runs, with and without closed descriptors.
  int Status;
};

// Google Test finds this by argument-dependent lookup and prints the case's name instead of its
// raw bytes.
void PrintTo(const TClosedCase& c, std::ostream* out) { *out << c.Name; }

// Works on its own copy, so one case can be filled in twice with different paths. Only an argument
// that equals "PICTURE" as a whole is replaced.
std::vector<std::string> WithPicture(std::vector<std::string> args, const std::string& path) {
  for (std::string& arg : args)
    if (arg == "PICTURE") arg = path;
  return args;
}

class ClosedDescriptors : public testing::TestWithParam<TClosedCase> {};

// A closed standard descriptor is no place for the picture's temporary file: the picture, the
// rows that stay open and the status are those of a run with every descriptor open.
TEST_P(ClosedDescriptors, ChangeNothingButWhatIsNotSeen) {
  const TClosedCase& c = GetParam();
  QTemporaryDir folder;
  const QDir dir(folder.path());
  const std::string reference = dir.filePath("reference.png").toStdString();
  const std::string picture = dir.filePath("picture.png").toStdString();
  // The flags mean "closed", so three times false leaves everything open.
  const bool open[3] = {false, false, false};
  const TRun expected = RunProgram(c.Program, WithPicture(c.Args, reference), open, dir);
  ASSERT_EQ(expected.Status, c.Status) << expected.Err;

  // Known old contents show whether the run under test replaced the picture or left it alone.
  const std::string old = "the old picture\n";
  WriteFile(picture, old);
  const TRun run = RunProgram(c.Program, WithPicture(c.Args, picture), c.Closed, dir);
  EXPECT_EQ(run.Status, c.Status) << run.Err;
  if (!c.Closed[1]) {
    EXPECT_EQ(run.Out, expected.Out);
  }
  if (!c.Closed[2]) {
    EXPECT_EQ(WithoutSanitizerChatter(run.Err), WithoutSanitizerChatter(expected.Err));
  }
  const std::string drawn = ReadFile(picture);
  // The reference run decides what to expect: if it wrote a picture, the other run must write the
  // same one; if it wrote none, after a fault or without --png, the old bytes must survive.
  if (QFile::exists(QString::fromStdString(reference))) {
    const std::string wanted = ReadFile(reference);
    // The eight-byte PNG signature catches two runs that agree on something that is no PNG.
    EXPECT_EQ(drawn.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Compared as a bool so that a failure prints the two sizes and not the binary contents.
    EXPECT_TRUE(drawn == wanted) << "a picture of " << drawn.size() << " bytes, not "
                                 << wanted.size();
  } else {
    EXPECT_EQ(drawn, old);
  }
  // No temporary file left beside the picture.
  EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).filter(".picture.png.").size(), 0);
}

constexpr const char* kSection = SWAYLAB_SECTION_BINARY;
constexpr const char* kSweep = SWAYLAB_SWEEP_BINARY;
const std::vector<std::string> kSectionRun = {"--steps", "3000", "--skip", "0", "--png", "PICTURE"};
const std::vector<std::string> kSectionFault = {"--quality", "0",     "--steps",
                                                "10",        "--png", "PICTURE"};
const std::vector<std::string> kSweepRun = {"--vary", "amplitude", "--from", "1",       "--to",
                                            "1.1",    "--count",   "2",      "--steps", "3000",
                                            "--skip", "0",         "--png",  "PICTURE"};
// Two values from 0 to 1, so the sweep includes the zero quality that also makes the section run
// above fail.
const std::vector<std::string> kSweepFault = {"--vary", "quality", "--from", "0",       "--to",
                                              "1",      "--count", "2",      "--steps", "3000",
                                              "--skip", "0",       "--png",  "PICTURE"};
const std::vector<std::string> kSweepBadUsage = {"--vary", "nothing", "--png", "PICTURE"};

// Names become part of the test names, so they must be unique and hold only letters and digits.
// With all three descriptors closed, only the status and the picture are left to compare.
INSTANTIATE_TEST_SUITE_P(
    Tools, ClosedDescriptors,
    testing::Values(
        TClosedCase{"SectionOutput", kSection, kSectionRun, {false, true, false}, 0},
        TClosedCase{"SectionOutputNoPicture",
                    kSection,
                    {"--steps", "3000", "--skip", "0"},
                    {false, true, false},
                    0},
        TClosedCase{"SectionErrorAfterAFault", kSection, kSectionFault, {false, false, true}, 1},
        TClosedCase{"SectionAll", kSection, kSectionRun, {true, true, true}, 0},
        TClosedCase{"SweepOutput", kSweep, kSweepRun, {false, true, false}, 0},
        TClosedCase{"SweepInput", kSweep, kSweepRun, {true, false, false}, 0},
        TClosedCase{"SweepErrorAfterAFault", kSweep, kSweepFault, {false, false, true}, 1},
        TClosedCase{"SweepOutputAndErrorAfterAFault", kSweep, kSweepFault, {false, true, true}, 1},
        TClosedCase{"SweepErrorAtBadUsage", kSweep, kSweepBadUsage, {false, false, true}, 2}),
    [](const testing::TestParamInfo<TClosedCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace swaylab
