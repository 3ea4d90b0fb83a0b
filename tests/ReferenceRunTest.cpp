/*
 * Runs each entry of a table of field settings through both the real run loop and the plainly
 * written reference, and requires identical results. A case's texts fill one field table that
 * feeds both runs; then the fault message, the progress values and the section rows are compared
 * in turn. The whole table is repeated for each stepper choice, so both are held to the same
 * reference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "RecordingObserver.h"
#include "ReferenceRun.h"
#include "runtime/FloatFaults.h"
#include "sim/RunLoop.h"

namespace swaylab {
namespace {

using F = TParameterField;

// Values stay as text because a case may hold one that does not convert, such as "1.5" for a whole
// number of steps. Fields not listed keep the table's defaults.
struct TRunCase {
  const char* Name;
  std::vector<std::pair<F, const char*>> Fields;
};

/// Short runs through every path of the real loop: the flat and steep section, skipped steps,
/// negative and huge drives, and every fault.
const TRunCase kRuns[] = {
    {"default start", {{F::TotalSteps, "120000"}, {F::SkippedSteps, "0"}}},
    {"position 3.14159265", {{F::TotalSteps, "80000"}, {F::SectionPosition, "3.14159265"}}},
    {"position 6.28", {{F::TotalSteps, "100000"}, {F::SectionPosition, "6.28"}}},
    {"steep position", {{F::TotalSteps, "200000"}, {F::SectionPosition, "1.57"}}},
    {"negative drive", {{F::TotalSteps, "100000"}, {F::DriveFrequency, "-0.6666666"}}},
    {"fast drive",
     {{F::TotalSteps, "20000"}, {F::DriveFrequency, "2000"}, {F::SkippedSteps, "-3"}}},
    {"drive beyond 2^63",
     {{F::TotalSteps, "300"},
      {F::DriveFrequency, "1e23"},
      {F::SectionPosition, "1.5707963267948966"}}},
    {"angle beyond 2^63",
     {{F::TotalSteps, "300"}, {F::ThetaStart, "1e19"}, {F::SkippedSteps, "0"}}},
    {"zero steps", {{F::TotalSteps, "0"}}},
    {"zero quality", {{F::QualityFactor, "0"}}},
    {"runaway", {{F::QualityFactor, "-2"}, {F::SkippedSteps, "0"}, {F::TotalSteps, "2000000"}}},
    {"huge scale", {{F::VerticalScale, "1e300"}}},
    {"phase overflow", {{F::DriveFrequency, "1.7e308"}, {F::SkippedSteps, "0"}}},
    {"angular velocity overflow", {{F::OmegaStart, "1.7e308"}, {F::ForceAmplitude, "1e308"}}},
    {"negative steps", {{F::TotalSteps, "-4"}}},
    {"bad text", {{F::SkippedSteps, "1.5"}}},
};

/// The run with the drive's cosines from this thread or from a second one.
class ReferenceRun : public ::testing::TestWithParam<TStepperChoice> {};

TEST_P(ReferenceRun, RealRunMatchesThePlainRunRowForRowAndFaultForFault) {
  for (const auto& c : kRuns) {
    test::TFieldTable fields;
    for (const auto& [field, text] : c.Fields) fields.Set(field, text);
    const test::TRecordedRun view = test::RecordRun(fields, 1, GetParam());
    const test::TReferenceOutcome reference = test::RunReference(fields);
    EXPECT_EQ(view.Fault, reference.Fault) << c.Name;
    EXPECT_EQ(view.ProgressValues, reference.Progress) << c.Name;  // so the fault's step too
    // This stops the test on a mismatch, because the loop below indexes both vectors by the
    // reference's size.
    ASSERT_EQ(view.SectionSteps.size(), reference.SectionSteps.size()) << c.Name;
    // Bytes are compared instead of values, so 0.0 and -0.0 count as different while identical NaN
    // patterns match.
    for (std::size_t i = 0; i < reference.SectionSteps.size(); ++i)
      ASSERT_EQ(
          std::memcmp(&view.SectionSteps[i], &reference.SectionSteps[i], sizeof(TSectionStep)), 0)
          << c.Name << ", row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(DriveThreads, ReferenceRun,
                         ::testing::Values(TStepperChoice::OneThread, TStepperChoice::DriveThread),
                         [](const auto& info) {
                           // GoogleTest needs a distinct name for each parameter, so a third
                           // stepper choice would need its own branch here.
                           return info.param == TStepperChoice::OneThread ? "OneThread"
                                                                          : "TwoThreads";
                         });

}  // namespace
}  // namespace swaylab
