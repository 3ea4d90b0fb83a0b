/*
 * Runs TOutputFile and IsSameOutputPlace against a real file system and judges them by what is
 * left on disk. Each parameterized case builds its files, folders and links in a fresh TFolder,
 * calls Open and then, in nearly all cases, Commit, and compares the error text, the bytes and the
 * names left behind. One group follows links, one compares inode, mode and owner of a replaced
 * file, and one forks a child without write permission on the folder, which sends its error text
 * back through a pipe. The last test compares pairs of spellings of a path, before and after the
 * file exists.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "WorkingFolder.h"
#include "runtime/OutputFile.h"

namespace swaylab {
namespace {

namespace fs = std::filesystem;

// One number serves as both user id and group id, in the chown calls and in the child's change of
// identity.
constexpr uid_t kNobody = 65534;

/// A fresh folder for a case, removed with everything in it.
class TFolder {
 public:
  TFolder() {
    // mkdtemp overwrites the X's in the buffer it is given, so the pattern must be a modifiable
    // string. On failure path_ stays empty, which tells the destructor that there is nothing to
    // remove.
    std::string pattern = (fs::temp_directory_path() / "swaylab-output-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TFolder() {
    if (path_.empty()) return;
    // A folder left at 0555 by a test would keep its entries from being removed, so each folder
    // gets its owner's full rights first. The iterator enters a folder only on the next step,
    // after the chmod, and symlink_status keeps a link to a folder from being taken for one.
    for (const auto& entry : fs::recursive_directory_iterator(path_))
      if (entry.symlink_status().type() == fs::file_type::directory)
        chmod(entry.path().c_str(), 0700);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would hold the same path, and the first of the two to be destroyed would remove the
  // folder under the other.
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A missing file reads as an empty string, so a comparison with "new" fails as an ordinary
// expectation.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& bytes) {
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the next step looks at it. Old contents are cut off.
  std::ofstream(path, std::ios::binary) << bytes;
}

/// Names of files left behind by a write (".NAME.XXXXXX"), anywhere below `folder`.
std::vector<std::string> Leftovers(const std::string& folder) {
  // Every name with a leading dot counts, so a case must not create such a name itself. Links to
  // folders are not entered, which keeps a link back to a parent from causing endless recursion.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.') names.push_back(name);
  }
  return names;
}

// Paths, links and what a write through them does.

struct TPathCase {
  const char* Name;
  // Made in the order listed, with a plain mkdir each, so a parent has to stand before its child.
  std::vector<std::string> Folders;
  std::vector<std::string> OldFiles;                       // holding "old"
  std::vector<std::pair<std::string, std::string>> Links;  // name, target ("@" the folder)
  std::string Written;                                     // the path given
  std::string Error;                                       // empty when the write succeeds
  std::string Receives;                                    // the file that gets the bytes
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// raw bytes of the struct.
void PrintTo(const TPathCase& c, std::ostream* out) { *out << c.Name; }

class OutputFilePaths : public testing::TestWithParam<TPathCase> {};

TEST_P(OutputFilePaths, WriteTheFileTheLinksNameAndKeepTheLinks) {
  const TPathCase& c = GetParam();
  TFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  // Folders come first, then files, then links, because the later ones may lie inside the earlier
  // ones. Links keep their listed order too: "sub/l" can be made only once "sub" leads to "real".
  for (const std::string& name : c.Folders) ASSERT_EQ(mkdir((folder / name).c_str(), 0755), 0);
  for (const std::string& name : c.OldFiles) Write(folder / name, "old");
  std::vector<std::pair<std::string, std::string>> links;
  for (const auto& [name, target] : c.Links) {
    // "@/t" becomes the folder's path followed by "/t", an absolute target. Without the "@" the
    // text is stored unchanged, and the system resolves it from the folder that holds the link.
    const std::string resolved = target[0] == '@' ? folder.Path() + target.substr(1) : target;
    ASSERT_EQ(symlink(resolved.c_str(), (folder / name).c_str()), 0) << name;
    links.emplace_back(folder / name, resolved);
  }

  TOutputFile file(folder / c.Written);
  // Commit is reached only when Open succeeds; a failure of either gives false, and the text of
  // Error tells the reason.
  const bool written = file.Open() && file.Commit("new");
  EXPECT_EQ(written, c.Error.empty());
  EXPECT_EQ(file.Error(), c.Error);
  if (!c.Receives.empty()) {
    EXPECT_EQ(Read(folder / c.Receives), "new");
  }
  for (const std::string& name : c.OldFiles) {
    if (name != c.Receives) {
      EXPECT_EQ(Read(folder / name), "old") << name;
    }
  }
  for (const auto& [link, target] : links) {
    // is_symlink does not follow the link, so this fails if the write has put a regular file in
    // the link's place.
    EXPECT_TRUE(fs::is_symlink(link)) << link;
    EXPECT_EQ(fs::read_symlink(link).string(), target);
  }
  // Checked after failed writes as well: a refusal may not leave a temporary file either.
  EXPECT_TRUE(Leftovers(folder.Path()).empty());
}

// In DanglingLinkThroughALinkedFolder, "sub/l" really lies at "real/l", and its target "t" counts
// from there, so the bytes must arrive in "real/t". The error texts are those the C library gives
// for ENOENT, ELOOP and EISDIR.
INSTANTIATE_TEST_SUITE_P(
    Links, OutputFilePaths,
    testing::Values(
        TPathCase{"NewFile", {}, {}, {}, "f", "", "f"},
        TPathCase{"ExistingFile", {}, {"f"}, {}, "f", "", "f"},
        TPathCase{"LinkToAFile", {}, {"t"}, {{"l", "t"}}, "l", "", "t"},
        TPathCase{"DanglingLink", {}, {}, {{"l", "t"}}, "l", "", "t"},
        TPathCase{"DanglingAbsoluteLink", {}, {}, {{"l", "@/t"}}, "l", "", "t"},
        TPathCase{"DanglingChain", {}, {}, {{"a", "b"}, {"b", "t"}}, "a", "", "t"},
        TPathCase{"DanglingLinkInASubfolder", {"sub"}, {}, {{"sub/l", "t"}}, "sub/l", "", "sub/t"},
        TPathCase{"DanglingLinkUpAndAcross",
                  {"sub", "other"},
                  {},
                  {{"sub/l", "../other/t"}},
                  "sub/l",
                  "",
                  "other/t"},
        TPathCase{"DanglingLinkThroughALinkedFolder",
                  {"real"},
                  {},
                  {{"sub", "real"}, {"sub/l", "t"}},
                  "sub/l",
                  "",
                  "real/t"},
        TPathCase{"DanglingLinkIntoAMissingFolder",
                  {},
                  {},
                  {{"l", "missing/t"}},
                  "l",
                  "No such file or directory",
                  ""},
        TPathCase{"LinkLoop",
                  {},
                  {},
                  {{"a", "b"}, {"b", "a"}},
                  "a",
                  "Too many levels of symbolic links",
                  ""},
        TPathCase{"AFolder", {"d"}, {}, {}, "d", "Is a directory", ""},
        TPathCase{"MissingFolder", {}, {}, {}, "missing/f", "No such file or directory", ""}),
    [](const testing::TestParamInfo<TPathCase>& info) { return std::string(info.param.Name); });

// Permissions and owners of a replaced file.

struct TOwnerCase {
  const char* Name;
  mode_t Mode;
  bool OtherOwner;  // the file belongs to another user and group: root only
};

void PrintTo(const TOwnerCase& c, std::ostream* out) { *out << c.Name; }

class OutputFileOwner : public testing::TestWithParam<TOwnerCase> {};

TEST_P(OutputFileOwner, AReplacedFileKeepsItsModeOwnerAndGroup) {
  const TOwnerCase& c = GetParam();
  if (c.OtherOwner && geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  TFolder folder;
  const std::string path = folder / "f";
  Write(path, "old");
  if (c.OtherOwner) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
  }
  // Set after chown, because a change of owner can clear the set-group-id bit that 02755 asks for.
  ASSERT_EQ(chmod(path.c_str(), c.Mode), 0);
  struct stat before, after;
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  TOutputFile file(path);
  ASSERT_TRUE(file.Open() && file.Commit("new")) << file.Error();
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not written in place
  EXPECT_EQ(Read(path), "new");
  // The mask drops the file type but keeps the set-id bits, so 02755 coming back as 0755 fails.
  EXPECT_EQ(after.st_mode & 07777, c.Mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// The 0444 case succeeds because replacing a file takes write permission on its folder, not on the
// file.
INSTANTIATE_TEST_SUITE_P(Replace, OutputFileOwner,
                         testing::Values(TOwnerCase{"OwnFile", 0640, false},
                                         TOwnerCase{"OwnReadOnlyFile", 0444, false},
                                         TOwnerCase{"AnotherUsersFile", 0604, true},
                                         TOwnerCase{"AnotherUsersSetGroupIdFile", 02755, true}),
                         [](const testing::TestParamInfo<TOwnerCase>& info) {
                           return std::string(info.param.Name);
                         });

// A folder that may not be written.

struct TInPlaceCase {
  const char* Name;
  bool Exists;
  mode_t Mode;  // of the existing file
  bool Writes;  // false: opened, then given up
  std::string Error;
  std::string After;  // the file's bytes afterwards; empty: no file
};

void PrintTo(const TInPlaceCase& c, std::ostream* out) { *out << c.Name; }

class OutputFileInPlace : public testing::TestWithParam<TInPlaceCase> {};

// Run by a user who owns the file and the folder (nobody, when the tests run as root), with the
// folder's write permission removed.
TEST_P(OutputFileInPlace, AFileInAFolderThatMayNotBeWrittenIsWrittenItself) {
  const TInPlaceCase& c = GetParam();
  TFolder folder;
  // Only this inner folder loses its write permission; the outer one stays writable for the
  // cleanup.
  const std::string readOnly = folder / "read-only";
  const std::string path = readOnly + "/f";
  ASSERT_EQ(mkdir(readOnly.c_str(), 0755), 0);
  if (c.Exists) {
    Write(path, "the old file, longer than the new");
    ASSERT_EQ(chmod(path.c_str(), c.Mode), 0);
  }
  const bool root = geteuid() == 0;
  if (root) {
    // mkdtemp makes the folder with mode 0700, which would stop the child from passing through it
    // once it is no longer root.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chown(readOnly.c_str(), kNobody, kNobody), 0);
    if (c.Exists) {
      ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    }
  }
  // Comes last, since without root nothing can be created in the folder from here on.
  ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
  struct stat before = {};
  if (c.Exists) {
    ASSERT_EQ(stat(path.c_str(), &before), 0);
  }

  int report[2];
  ASSERT_EQ(pipe(report), 0);
  // The change of user cannot be taken back, so it happens in a child and the test process keeps
  // its rights.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    // The parent compares with a literal 77, so both places must change together.
    constexpr int kCannot = 77;
    // Groups go first and the user last, because a process that has given up root may no longer
    // change its groups. The real ids are set as well, since access asks with those.
    if (root && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                 setresuid(kNobody, kNobody, kNobody) != 0))
      _exit(kCannot);
    // Where the folder is out of reach, or may be written after all, there is nothing to test.
    if (access(readOnly.c_str(), X_OK) != 0 || access(readOnly.c_str(), W_OK) == 0) _exit(kCannot);
    TOutputFile file(path);
    const bool written = file.Open() && (!c.Writes || file.Commit("new"));
    const std::string error = file.Error();
    if (write(report[1], error.data(), error.size()) != static_cast<ssize_t>(error.size()))
      _exit(3);
    // 0 means written and 1 refused, while 3 means the pipe did not take the whole text. _exit
    // skips the destructors, so the child does not remove the folder the parent still examines.
    _exit(written ? 0 : 1);
  }
  // While the parent holds this end open, the read loop would never see the end of the data.
  // Draining the pipe before waitpid also keeps the child from blocking on a full one.
  close(report[1]);
  std::string error;
  char buffer[256];
  ssize_t n;
  while ((n = read(report[0], buffer, sizeof buffer)) > 0) error.append(buffer, n);
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to compare.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user without write permission here";
  EXPECT_EQ(WEXITSTATUS(status), c.Error.empty() ? 0 : 1);
  EXPECT_EQ(error, c.Error);
  struct stat after = {};
  EXPECT_EQ(stat(path.c_str(), &after) == 0, !c.After.empty());
  if (!c.After.empty()) {
    EXPECT_EQ(Read(path), c.After);
    // The same inode means the file was written in place, the opposite of the replacing cases.
    // Since the old text is longer, reading exactly "new" also shows that its tail was cut off.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, c.Mode);
  }
  EXPECT_TRUE(Leftovers(folder.Path()).empty());
}

// WritableFileOpenedOnly shows that Open alone must not cut the file: the old text has to survive
// when no Commit follows.
INSTANTIATE_TEST_SUITE_P(
    ReadOnlyFolder, OutputFileInPlace,
    testing::Values(TInPlaceCase{"WritableFile", true, 0644, true, "", "new"},
                    TInPlaceCase{"WritableFileOpenedOnly", true, 0644, false, "",
                                 "the old file, longer than the new"},
                    TInPlaceCase{"ReadOnlyFile", true, 0444, true, "Permission denied",
                                 "the old file, longer than the new"},
                    TInPlaceCase{"NewFile", false, 0, true, "Permission denied", ""}),
    [](const testing::TestParamInfo<TInPlaceCase>& info) { return std::string(info.param.Name); });

/// Two outputs are one place however they are spelled, before the file exists and after: a
/// relative name and its "./" or absolute spelling, a folder reached through "..", a link and
/// a dangling link to the file, a hard link. The null device may take any number.
TEST(OutputPlace, TwoSpellingsOfOnePlaceAreTheSameWhetherOrNotItExists) {
  TFolder folder;
  // Declared after the folder and therefore destroyed before it is removed.
  const test::TWorkingFolder working(folder.Path());
  fs::create_directory("sub");
  fs::create_symlink("r.csv", "link");  // dangling until r.csv exists
  // This link leads back to the folder that holds it, so "folder/r.csv" is "r.csv" by a detour.
  fs::create_symlink(folder.Path(), "folder");
  struct TCase {
    const char* A;
    std::string B;
    bool Same;
  };
  // The "r.CSV" row needs a file system that tells upper case from lower.
  const TCase cases[] = {
      {"r.csv", "./r.csv", true},        {"r.csv", folder / "r.csv", true},
      {"r.csv", "sub/../r.csv", true},   {"r.csv", "folder/r.csv", true},
      {"r.csv", "link", true},           {"r.csv", folder / "link", true},
      {"r.csv", "r.CSV", false},         {"r.csv", "sub/r.csv", false},
      {"/dev/null", "/dev/null", false},
  };
  // The pass without the file must come first, as nothing removes r.csv once it is written.
  // Writing it also turns "link" from a dangling link into a working one.
  for (const bool exists : {false, true}) {
    if (exists) Write("r.csv", "rows");
    for (const TCase& c : cases) {
      EXPECT_EQ(IsSameOutputPlace(c.A, c.B), c.Same)
          << c.A << " and " << c.B << ", exists " << exists;
      // The answer may not depend on which of the two is named first.
      EXPECT_EQ(IsSameOutputPlace(c.B, c.A), c.Same)
          << c.B << " and " << c.A << ", exists " << exists;
    }
  }
  // A hard link needs an existing file, hence its place after the loop. Its path has nothing in
  // common with the other name; only the inode shows that they are one file.
  ASSERT_EQ(link("r.csv", "hard.csv"), 0);
  EXPECT_TRUE(IsSameOutputPlace("r.csv", "hard.csv"));
  EXPECT_FALSE(IsSameOutputPlace("r.csv", "new.csv"));
}

}  // namespace
}  // namespace swaylab
