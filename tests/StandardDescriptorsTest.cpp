/*
 * Checks what OpenClosedStandardDescriptors leaves on descriptors 0 to 2 when some of them start
 * out closed. Each case forks a child, which puts a known file on all three, closes the chosen
 * ones, makes the call and sends one word per descriptor back through a pipe. The parent builds
 * the expected words from the same case and compares the two strings, so the test runner's own
 * descriptors stay as they were.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "runtime/StandardDescriptors.h"

namespace swaylab {
namespace {

struct TDescriptorCase {
  const char* Name;
  bool Closed[3];          // standard input, output, error
  const char* NullDevice;  // what the closed ones get
};

void PrintTo(const TDescriptorCase& c, std::ostream* out) { *out << c.Name; }

/// What descriptor `fd` is after the call, as a word for the test to compare.
std::string Describe(int fd, const struct stat& before) {
  struct stat info;
  if (fstat(fd, &info) != 0) return "closed";
  if (info.st_dev == before.st_dev && info.st_ino == before.st_ino) return "unchanged";
  struct stat null;
  if (stat("/dev/null", &null) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == null.st_rdev) {
    // Reading is expected on 0 and writing on 1 and 2, so a null device opened read-write counts
    // as the wrong mode too.
    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    return mode == (fd == 0 ? O_RDONLY : O_WRONLY) ? "null" : "null, wrong mode";
  }
  if (S_ISDIR(info.st_mode)) {
    // Writes there fail as on a closed descriptor.
    return write(fd, "x", 1) < 0 && errno == EBADF ? "folder" : "writable folder";
  }
  return "something else";
}

class StandardDescriptors : public testing::TestWithParam<TDescriptorCase> {};

// In a child process, whose standard descriptors the test may close.
TEST_P(StandardDescriptors, ClosedOnesGetTheNullDeviceOpenOnesStay) {
  const TDescriptorCase& c = GetParam();
  int report[2];
  // With 0 to 2 open in the test process, both pipe ends get numbers above 2, so the child's dup2
  // calls leave them alone.
  ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    struct stat before[3] = {};
    for (int fd = 0; fd <= 2; ++fd) {
      // On a file that is neither the null device nor a folder.
      const int file = open("/proc/self/exe", O_RDONLY);
      dup2(file, fd);
      close(file);
      fstat(fd, &before[fd]);
    }
    for (int fd = 0; fd <= 2; ++fd)
      if (c.Closed[fd]) close(fd);
    OpenClosedStandardDescriptors(c.NullDevice);
    std::string words;
    for (int fd = 0; fd <= 2; ++fd) words += Describe(fd, before[fd]) + ";";
    const ssize_t written = write(report[1], words.data(), words.size());
    // _exit skips the exit handlers and stdio buffers copied from the parent, whose pending output
    // could otherwise appear twice.
    _exit(written == static_cast<ssize_t>(words.size()) ? 0 : 1);
  }
  // While the parent held a write end itself, read would never report the end and the loop below
  // would hang.
  close(report[1]);
  std::string words;
  char buffer[256];
  ssize_t n;
  while ((n = read(report[0], buffer, sizeof buffer)) > 0) words.append(buffer, n);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Any path but /dev/null counts as missing, so a new case must name one that does not exist.
  // OutputClosed expects "unchanged;null;unchanged;", NoNullDevice "folder;folder;folder;".
  const bool deviceMissing = std::string(c.NullDevice) != "/dev/null";
  std::string expected;
  for (int fd = 0; fd <= 2; ++fd)
    expected += !c.Closed[fd] ? "unchanged;" : deviceMissing ? "folder;" : "null;";
  EXPECT_EQ(words, expected);
}

INSTANTIATE_TEST_SUITE_P(
    AtStart, StandardDescriptors,
    testing::Values(TDescriptorCase{"AllOpen", {false, false, false}, "/dev/null"},
                    TDescriptorCase{"InputClosed", {true, false, false}, "/dev/null"},
                    TDescriptorCase{"OutputClosed", {false, true, false}, "/dev/null"},
                    TDescriptorCase{"ErrorClosed", {false, false, true}, "/dev/null"},
                    TDescriptorCase{"OutputAndErrorClosed", {false, true, true}, "/dev/null"},
                    TDescriptorCase{"InputAndErrorClosed", {true, false, true}, "/dev/null"},
                    TDescriptorCase{"AllClosed", {true, true, true}, "/dev/null"},
                    TDescriptorCase{"NoNullDevice", {true, true, true}, "/nonexistent/null"},
                    TDescriptorCase{
                        "NoNullDeviceOutputClosed", {false, true, false}, "/nonexistent/null"}),
    [](const testing::TestParamInfo<TDescriptorCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace swaylab
