/*
 * Checks the fast section test, and the number of steps it says may be skipped, against the plain
 * test with exact cosines. A helper advances a clock step by step and compares the two, first for
 * chosen drives and then for random ones. The last test covers arguments too large for that
 * comparison to be of use.
 */
#include <gtest/gtest.h>

#include <random>

#include "runtime/FloatFaults.h"
#include "runtime/X87Math.h"
#include "sim/SectionTest.h"

namespace swaylab {
namespace {

TRunParameters WithDrive(double frequency, double position) {
  TRunParameters p{1, 1, frequency, position, 2, 1.15, 1000, 0, 1, 1};
  return p;
}

/// The fast test and its skipping must agree with the plain test at every step of a clock.
void ExpectSameAsExact(const TRunParameters& p, double startTime, long steps) {
  const TSectionTest section(p);
  double time = startTime;
  long nextTest = 0, exactHits = 0;
  for (long i = 0; i < steps; ++i) {
    // The sum is formed in long double and then stored as a double, so each step starts from the
    // rounded time.
    time = StoreDouble(time + static_cast<long double>(StepSize));
    const bool exact = section.IsSectionStepExact(time);
    exactHits += exact;
    // Steps promised to be off must be off by the exact test too. A promise that is too short
    // passes; one that is too long fails.
    if (i < nextTest) {
      ASSERT_FALSE(exact) << "skipped a section step: frequency " << p.DriveFrequency
                          << " position " << p.SectionPosition << " time " << time;
      continue;
    }
    ASSERT_EQ(section.IsSectionStep(time), exact)
        << "frequency " << p.DriveFrequency << " position " << p.SectionPosition << " time "
        << time;
    // If step 10 is off and 5 more are certainly off, the next test is at 16 and steps 11 to 15
    // are skipped. After a hit nothing is skipped.
    nextTest = exact ? i + 1 : i + 1 + section.StepsCertainlyOff(time);
  }
  EXPECT_GE(exactHits, 0);
}

TEST(SectionTest, FastTestAgreesWithTheExactCosines) {
  const std::pair<double, double> drives[] = {
      {0.6666666, 0},
      {0.6666666, 3.141592654},
      {0.6666666, 6.28},
      {0.6666666, 1.0},
      {0.6666666, 1.57},
      {-0.6666666, 0.5},
      {5.0, 0.0014},
      {5.0, 2.5},
      {1e-3, 0},
      {0, 0},
      {0, 1},
      {3e4, 1e-4},
      {0.6666666, -2.0},
      {0.6666666, 1e20},
      {0.6666666, 100},
      {10, 3.1415926535},
  };
  for (const auto& [frequency, position] : drives) {
    ExpectSameAsExact(WithDrive(frequency, position), 0.0, 200000);
    // A late start repeats the comparison where the time, and with it the drive's phase, is large.
    ExpectSameAsExact(WithDrive(frequency, position), 1999.0, 200000);
  }
}

TEST(SectionTest, RandomDrivesAgreeWithTheExactCosines) {
  // The fixed seed gives the same drives on each run, so a failure can be repeated.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> frequency(-50.0, 50.0), position(-7.0, 7.0);
  for (int trial = 0; trial < 40; ++trial)
    ExpectSameAsExact(WithDrive(frequency(random), position(random)), trial * 3000.0, 50000);
}

TEST(SectionTest, HugeArgumentsUseTheExactCosine) {
  // fcos gives 0 from 2^63 on: the section at position pi/2 then holds at every step.
  const TSectionTest section(WithDrive(1e300, 1.5707963267948966));
  EXPECT_TRUE(section.IsSectionStep(1.0));
  EXPECT_EQ(section.StepsCertainlyOff(1.0), 0);
  // 1e300 * 1e10 is beyond the largest double, about 1.8e308.
  EXPECT_THROW(section.IsSectionStep(1e10), EOverflow);  // the argument's store overflows
}

}  // namespace
}  // namespace swaylab
