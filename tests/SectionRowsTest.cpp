#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/SectionRows.h"

namespace swaylab {
namespace {

std::string Printed(const TSectionStep& s) {
  char line[256];
  std::snprintf(line, sizeof line, "%lld,%.17g,%.17g,%.17g,%.17g,%d,%d\n",
                static_cast<long long>(s.StepIndex), s.SectionTime, s.Theta, s.Omega, s.ThetaPlot,
                s.PixelX, s.PixelY);
  return line;
}

TEST(SectionRows, RowsAreWrittenAsPrintfWritesThemInTheCLocale) {
  const TSectionStep steps[] = {
      {94226, 9.4226999999913783, -5.5302368358415377, -0.31095094775409141, 0.75294847215846, 481,
       363},
      {0, 0.0001, -0.0, 1e-5, 5e-324, -2147483647 - 1, 2147483647},
      {2147483647, 1e300, 1.7976931348623157e308, -2.2250738585072014e-308, 123456789012345678.0, 0,
       -1},
  };
  for (const auto& step : steps) {
    std::string row;
    AppendSectionRow(row, step);
    EXPECT_EQ(row, Printed(step));
  }
}

TEST(SectionRows, TheStoreKeepsEveryRowInOrderBeyondItsMemory) {
  TSectionRowStore store(3);  // three rows in memory, the rest in the temporary file
  std::string expected = SectionCsvHeader();
  for (int i = 0; i < 10; ++i) {
    const TSectionStep step{i, i * 0.5, -i * 0.25, i * 1e-3, 0.1 * i, i, -i};
    store.Add(step);
    expected += Printed(step);
  }
  EXPECT_EQ(store.Size(), 10u);
  std::string written;
  ASSERT_TRUE(store.WriteCsv([&](const std::string& text) {
    written += text;
    return true;
  }));
  EXPECT_EQ(written, expected);
  // A failing writer stops the writing.
  EXPECT_FALSE(store.WriteCsv([](const std::string&) { return false; }));
  store.Clear();
  written.clear();
  ASSERT_TRUE(store.WriteCsv([&](const std::string& text) {
    written += text;
    return true;
  }));
  EXPECT_EQ(written, SectionCsvHeader());
}

/// TMPDIR set (or unset) for the life of the object, then restored.
class TTemporaryFolderSetting {
 public:
  explicit TTemporaryFolderSetting(const std::optional<std::string>& value) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    Set(value);
  }
  ~TTemporaryFolderSetting() { Set(old_); }
  TTemporaryFolderSetting(const TTemporaryFolderSetting&) = delete;
  TTemporaryFolderSetting& operator=(const TTemporaryFolderSetting&) = delete;

  static void Set(const std::optional<std::string>& value) {
    if (value)
      setenv("TMPDIR", value->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

 private:
  std::optional<std::string> old_;
};

/// The store's spill files that this process has open in `folder`, as the system names them:
/// with " (deleted)" once they have no name left.
std::vector<std::string> SpillFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (!error && target.rfind(folder + "/swaylab-rows-", 0) == 0) files.push_back(target);
  }
  return files;
}

/// Ten rows into a store that keeps three in memory; the CSV it should give.
std::string AddTenRows(TSectionRowStore& store) {
  std::string expected = SectionCsvHeader();
  for (int i = 0; i < 10; ++i) {
    const TSectionStep step{i, i * 0.5, -i * 0.25, i * 1e-3, 0.1 * i, i, -i};
    store.Add(step);
    expected += Printed(step);
  }
  return expected;
}

struct TSpillCase {
  const char* Name;
  std::optional<std::string> Setting;  // TMPDIR; "@" is a fresh folder of the test's
  bool InTheFreshFolder;               // else in /tmp
};

void PrintTo(const TSpillCase& c, std::ostream* out) { *out << c.Name; }

class SectionRowSpill : public testing::TestWithParam<TSpillCase> {};

TEST_P(SectionRowSpill, GoesToTheTemporaryFolderWithoutAName) {
  const TSpillCase& c = GetParam();
  std::string fresh = (std::filesystem::temp_directory_path() / "swaylab-spill-XXXXXX").string();
  ASSERT_NE(mkdtemp(fresh.data()), nullptr);
  const std::string folder = c.InTheFreshFolder ? fresh : "/tmp";
  {
    const TTemporaryFolderSetting setting(c.Setting == "@" ? std::optional(fresh) : c.Setting);
    TSectionRowStore store(3);
    const std::size_t before = SpillFilesIn(folder).size();
    const std::string expected = AddTenRows(store);
    const std::vector<std::string> spill = SpillFilesIn(folder);
    ASSERT_EQ(spill.size(), before + 1);
    EXPECT_EQ(spill.back().substr(spill.back().size() - 10), " (deleted)");
    std::string written;
    ASSERT_TRUE(store.WriteCsv([&](const std::string& text) {
      written += text;
      return true;
    })) << store.Error();
    EXPECT_EQ(written, expected);
    store.Clear();
    EXPECT_EQ(SpillFilesIn(folder).size(), before);
  }
  EXPECT_TRUE(std::filesystem::is_empty(fresh));  // nothing left with a name
  std::filesystem::remove(fresh);
}

INSTANTIATE_TEST_SUITE_P(SectionRows, SectionRowSpill,
                         testing::Values(TSpillCase{"InTmpdir", "@", true},
                                         TSpillCase{"WithoutTmpdir", std::nullopt, false},
                                         TSpillCase{"WithAnEmptyTmpdir", "", false}),
                         [](const testing::TestParamInfo<TSpillCase>& info) {
                           return std::string(info.param.Name);
                         });

struct TUnwritableCase {
  const char* Name;
  const char* Folder;
  const char* Error;
};

void PrintTo(const TUnwritableCase& c, std::ostream* out) { *out << c.Name; }

class SectionRowSpillFails : public testing::TestWithParam<TUnwritableCase> {};

// The rows past memory cannot be kept: the store says why and where, and never writes a CSV
// with rows missing, even when the folder can be written again later in the run.
TEST_P(SectionRowSpillFails, WithTheReasonAndTheFolderAndWritesNoRowsWithAGap) {
  const TUnwritableCase& c = GetParam();
  TSectionRowStore store(3);
  {
    const TTemporaryFolderSetting setting(std::string(c.Folder));
    AddTenRows(store);
  }
  AddTenRows(store);  // the temporary folder works again
  EXPECT_EQ(store.Size(), 20u);
  bool called = false;
  EXPECT_FALSE(store.WriteCsv([&](const std::string&) { return called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(store.Error(),
            std::string("cannot make a temporary file in '") + c.Folder + "': " + c.Error);
  // A new run starts afresh.
  store.Clear();
  const std::string expected = AddTenRows(store);
  std::string written;
  EXPECT_TRUE(store.WriteCsv([&](const std::string& text) {
    written += text;
    return true;
  }));
  EXPECT_EQ(written, expected);
}

INSTANTIATE_TEST_SUITE_P(SectionRows, SectionRowSpillFails,
                         testing::Values(TUnwritableCase{"MissingFolder", "/nonexistent-folder",
                                                         "No such file or directory"},
                                         TUnwritableCase{"NotAFolder", "/dev/null",
                                                         "Not a directory"}),
                         [](const testing::TestParamInfo<TUnwritableCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace swaylab
