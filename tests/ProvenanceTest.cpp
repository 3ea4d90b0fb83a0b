/*
 * Checks what a run record says about its origin: date, commit and processor. The date and
 * processor rules are tested as tables of cases on RecordDate and ProcessorName, which take their
 * input as arguments. CurrentProvenance takes none, so its date tests set SOURCE_DATE_EPOCH
 * through SourceDateEpochGuard, which puts the old value back at the end of the test. The last
 * test gives a record fixed provenance and compares the start of its JSON.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "runtime/ProgramVersion.h"
#include "runtime/Provenance.h"
#include "sim/RunMetadata.h"

namespace swaylab {
namespace {

// ---- The date: SOURCE_DATE_EPOCH when well formed, else the clock with a warning.

/// 2026-06-18T12:00:00Z, the clock in the cases below.
constexpr std::time_t kNow = 1781784000;
constexpr const char* kNowText = "2026-06-18T12:00:00Z";

struct TDateCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
  // and digits.
  const char* Name;
  const char* Epoch;  // null: unset
  const char* Date;
  bool Warns;
};

class RecordDates : public ::testing::TestWithParam<TDateCase> {};

TEST_P(RecordDates, ComeFromSourceDateEpochOrTheClock) {
  const TDateCase& c = GetParam();
  const TRecordDate date = RecordDate(c.Epoch, kNow);
  EXPECT_EQ(date.Text, c.Date);
  // Cases without a warning stop here because Epoch may be null, and building a std::string from
  // null below would be undefined behaviour.
  if (!c.Warns) {
    EXPECT_EQ(date.Warning, "");
    return;
  }
  // The warning names the variable and the value that was not taken.
  EXPECT_NE(date.Warning.find("SOURCE_DATE_EPOCH '" + std::string(c.Epoch) + "'"),
            std::string::npos)
      << date.Warning;
}

// The valid epoch 1781751600 lies 32400 seconds, nine hours, before kNow, so 03:00 instead of
// 12:00 proves that the variable was used and not the clock. 253402300799 is the last second with
// a four-digit year; one second more must fall back to the clock. An empty value warns, unlike an
// unset one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordDates,
    ::testing::Values(TDateCase{"Unset", nullptr, kNowText, false},
                      TDateCase{"Zero", "0", "1970-01-01T00:00:00Z", false},
                      TDateCase{"Recent", "1781751600", "2026-06-18T03:00:00Z", false},
                      TDateCase{"LastOfYear9999", "253402300799", "9999-12-31T23:59:59Z", false},
                      TDateCase{"Empty", "", kNowText, true},
                      TDateCase{"Word", "yesterday", kNowText, true},
                      TDateCase{"Negative", "-1", kNowText, true},
                      TDateCase{"Fraction", "1781751600.5", kNowText, true},
                      TDateCase{"LeadingSpace", " 1781751600", kNowText, true},
                      TDateCase{"PastYear9999", "253402300800", kNowText, true},
                      TDateCase{"Huge", "99999999999999999999999", kNowText, true}),
    [](const auto& info) { return std::string(info.param.Name); });

/// Sets or unsets SOURCE_DATE_EPOCH for one test, and restores it.
class SourceDateEpochGuard {
 public:
  explicit SourceDateEpochGuard(const char* value) {
    // The text is copied before setenv or unsetenv runs, since either may invalidate the pointer
    // from getenv. The environment belongs to the whole process, so guards must not overlap in
    // different threads.
    if (const char* old = std::getenv("SOURCE_DATE_EPOCH")) saved_ = old;
    if (value != nullptr)
      setenv("SOURCE_DATE_EPOCH", value, 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }
  ~SourceDateEpochGuard() {
    if (saved_)
      setenv("SOURCE_DATE_EPOCH", saved_->c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
  }

 private:
  // Empty when the variable was unset, which differs from a variable set to an empty text; the
  // destructor restores either state.
  std::optional<std::string> saved_;
};

TEST(Provenance, WithoutSourceDateEpochTheDateIsNow) {
  // The guard needs a name: an unnamed temporary would restore the variable at the end of this
  // statement, before CurrentProvenance reads it.
  const SourceDateEpochGuard unset(nullptr);
  const std::time_t before = std::time(nullptr);
  const TProvenance provenance = CurrentProvenance();
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(std::regex_match(provenance.Date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
      << provenance.Date;
  EXPECT_EQ(provenance.DateWarning, "");
  // The clock's date between the two readings (the same second, or the next).
  EXPECT_TRUE(provenance.Date == RecordDate(nullptr, before).Text ||
              provenance.Date == RecordDate(nullptr, after).Text)
      << provenance.Date;
}

TEST(Provenance, SourceDateEpochFixesTheDate) {
  const SourceDateEpochGuard fixed("1781751600");
  EXPECT_EQ(CurrentProvenance().Date, "2026-06-18T03:00:00Z");
}

TEST(Provenance, MalformedSourceDateEpochWarnsAndTakesTheClock) {
  const SourceDateEpochGuard malformed("soon");
  const TProvenance provenance = CurrentProvenance();
  EXPECT_NE(provenance.DateWarning.find("SOURCE_DATE_EPOCH 'soon'"), std::string::npos);
  // The real clock is used here, so the pattern asks just for a year from 2000 to 2099 and the
  // closing Z.
  EXPECT_TRUE(std::regex_match(provenance.Date, std::regex(R"(20\d\d-.*Z)"))) << provenance.Date;
}

TEST(Provenance, CommitIsFortyHexDigitsOrUnknown) {
  const std::string commit = ProgramCommit();
  EXPECT_TRUE(commit == "unknown" || std::regex_match(commit, std::regex("[0-9a-f]{40}")))
      << commit;
  EXPECT_EQ(CurrentProvenance().Commit, commit);
}

TEST(Provenance, ProcessorIsNamed) { EXPECT_FALSE(CurrentProvenance().Processor.empty()); }

// ---- The processor's name from /proc/cpuinfo.

struct TCpuinfoCase {
  const char* Name;
  const char* Cpuinfo;
  const char* Processor;
};

class ProcessorNames : public ::testing::TestWithParam<TCpuinfoCase> {};

TEST_P(ProcessorNames, ComeFromTheFirstProcessor) {
  EXPECT_EQ(ProcessorName(GetParam().Cpuinfo), GetParam().Processor);
}

// The first case has a second processor with other names, which must not reach the result. The
// second has trailing spaces, which must be trimmed, and no vendor, so no comma is written either.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessorNames,
    ::testing::Values(TCpuinfoCase{"VendorAndModel",
                                   "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                                   "model\t\t: 85\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n\n"
                                   "processor\t: 1\nvendor_id\t: Other\nmodel name\t: Other\n",
                                   "GenuineIntel, Intel(R) Xeon(R) CPU @ 2.20GHz"},
                      TCpuinfoCase{"ModelAlone", "processor : 0\nmodel name : AMD EPYC 7B13  \n",
                                   "AMD EPYC 7B13"},
                      TCpuinfoCase{"NeitherAsOnArm", "processor\t: 0\nCPU implementer\t: 0x41\n",
                                   "unknown"},
                      TCpuinfoCase{"NothingRead", "", "unknown"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The record: its provenance in a fixed place.

TEST(RunMetadataJson, ProvenanceFollowsTheVersion) {
  TRunMetadata record = SectionRecord("swaylab-section", {}, false, TSectionKind::Cosine);
  // Fixed values replace whatever the record held, so the expected text does not depend on the
  // machine or the clock. The quotes in the processor's name must come out escaped.
  record.Provenance = {"2026-06-18T03:00:00Z", "0123456789abcdef0123456789abcdef01234567",
                       "Vendor, \"Model\"", ""};
  const std::string json = RunMetadataJson(record);
  const std::string expected = std::string("{\n  \"program\": \"swaylab-section\",\n") +
                               "  \"version\": \"" + ProgramVersion() + "\",\n" +
                               "  \"commit\": \"0123456789abcdef0123456789abcdef01234567\",\n"
                               "  \"date\": \"2026-06-18T03:00:00Z\",\n"
                               "  \"processor\": \"Vendor, \\\"Model\\\"\",\n"
                               "  \"fields\": {\n";
  // Comparing the prefix alone fixes the order of the keys up to "fields" and leaves the contents
  // after it free to change.
  EXPECT_EQ(json.substr(0, expected.size()), expected);
}

}  // namespace
}  // namespace swaylab
