/*
 * Steps runs with TOdeStepper and checks that they give what RunOde gives for the same parameters:
 * the same rows bit for bit, and the same fault message and step. StepToTheEnd drives a stepper
 * until it finishes or throws, while a recording observer collects RunOde's rows for the
 * comparison. Separate tests cover parameters refused by the constructor and the stepper's time at
 * the end of a run. The loops that step a run hold a TX87ControlScope meanwhile.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "ode/OdeStepper.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"

namespace swaylab {
namespace {

TRunParameters Pendulum(double amplitude, double quality, std::int32_t steps,
                        std::int32_t skipped = 0, double position = 0,
                        double frequency = 0.6666666) {
  // The values go in by position, and quality comes before amplitude here, the reverse of the
  // argument order. Swapping two of these doubles would still compile.
  return {1, 1, frequency, position, quality, amplitude, steps, skipped, 1, 1};
}

// Stricter than ==: it tells 0.0 from -0.0, and it accepts two NaNs with the same bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

/// What stepping a run to its end gave: its rows, and the fault's message and step.
struct TStepped {
  std::vector<TSectionStep> Rows;
  std::string Fault;
  // Stays -1 without a fault, and is compared with RunOde's value in those cases too.
  std::int64_t FaultStep = -1;
  std::int64_t Steps = 0;
};

TStepped StepToTheEnd(const TRunParameters& params, int stepsPerPeriod) {
  const TX87ControlScope controlWord;  // the program's, as the window sets it
  TOdeStepper stepper(params, stepsPerPeriod);
  TStepped stepped;
  try {
    // A step returns true when it completes a row, and LastRow is read just then; false is the
    // usual result between rows.
    while (!stepper.Finished())
      if (stepper.Step()) stepped.Rows.push_back(stepper.LastRow());
  } catch (const ERuntimeError& fault) {
    stepped.Fault = fault.what();
    // After the throw, the count of steps made is the step RunOde names for the fault.
    stepped.FaultStep = stepper.StepsMade();
    EXPECT_TRUE(stepper.Finished());
    EXPECT_FALSE(stepper.Step()) << "a faulted run makes no more steps";
  }
  stepped.Steps = stepper.StepsMade();
  return stepped;
}

TEST(OdeStepper, RowsAndFaultsAreRunOdesBitForBit) {
  struct TCase {
    std::string Name;
    TRunParameters Params;
    int StepsPerPeriod = kDefaultStepsPerPeriod;
    bool Faults = false;
  };
  const std::vector<TCase> cases = {
      {"chaotic", Pendulum(1.15, 2, 3000000)},
      {"another section phase", Pendulum(1.5, 2, 2000000, 0, 1.3)},
      {"periodic, skipped steps", Pendulum(0.9, 2, 2000000, 50000, 3.14)},
      {"ends inside a period", Pendulum(1.07, 2, 1234567, 777)},
      {"negative drive frequency", Pendulum(1.15, 2, 2000000, 0, 2, -0.6666666)},
      {"few steps per period", Pendulum(1.15, 2, 2000000), kMinStepsPerPeriod},
      {"runs away: a fault", Pendulum(1.2, -0.5, 3000000), kDefaultStepsPerPeriod, true},
      {"no steps", Pendulum(1.15, 2, 0)},
  };
  for (const TCase& c : cases) {
    test::TRecordingObserver observer;
    const TOdeRunEnd end = RunOde(c.Params, c.StepsPerPeriod, observer);
    const TStepped stepped = StepToTheEnd(c.Params, c.StepsPerPeriod);
    // Sizes must agree before the rows are indexed. A failure here leaves the whole test, so later
    // cases do not run.
    ASSERT_EQ(stepped.Rows.size(), observer.SectionSteps.size()) << c.Name;
    for (std::size_t i = 0; i < stepped.Rows.size(); ++i) {
      const TSectionStep &x = stepped.Rows[i], &y = observer.SectionSteps[i];
      ASSERT_TRUE(x.StepIndex == y.StepIndex && SameBits(x.SectionTime, y.SectionTime) &&
                  SameBits(x.Theta, y.Theta) && SameBits(x.Omega, y.Omega) &&
                  SameBits(x.ThetaPlot, y.ThetaPlot) && x.PixelX == y.PixelX &&
                  x.PixelY == y.PixelY)
          << c.Name << ", row " << i;
    }
    EXPECT_EQ(end.Ending == TRunEnding::Faulted, c.Faults) << c.Name;
    EXPECT_EQ(stepped.Fault, end.Fault) << c.Name;
    EXPECT_EQ(stepped.FaultStep, end.FaultStep) << c.Name;
    // Two empty lists would compare equal, so rows are demanded wherever the run has steps.
    EXPECT_EQ(observer.SectionSteps.empty(), c.Params.TotalSteps == 0) << c.Name;
  }
}

TEST(OdeStepper, ARunWithoutADrivePeriodIsRefusedAtTheStart) {
  EXPECT_THROW(TOdeStepper(Pendulum(1.15, 2, 1000, 0, 0, 0.0), kDefaultStepsPerPeriod),
               EEngineError);
  // One below the smallest accepted count.
  EXPECT_THROW(TOdeStepper(Pendulum(1.15, 2, 1000), kMinStepsPerPeriod - 1), EEngineError);
}

TEST(OdeStepper, TimeFollowsTheGridAndStopsAtTheRunsLastStep) {
  const TX87ControlScope controlWord;
  TOdeStepper stepper(Pendulum(1.15, 2, 1234567), kDefaultStepsPerPeriod);
  EXPECT_EQ(stepper.Time(), 0.0);
  while (!stepper.Finished()) stepper.Step();
  EXPECT_EQ(stepper.StepsMade(), stepper.LastStep());
  // The 1234567 steps of 0.0001 s end at 123.4567 s. The grid's own step is about 0.0157 s, so the
  // last one ends at or before that time and one more would pass it.
  EXPECT_LE(stepper.Time(), 123.4567);
  EXPECT_GT(stepper.Time() + stepper.Grid().StepSize(), 123.4567);
  // Stepping a finished run returns false and leaves the count as it was.
  EXPECT_FALSE(stepper.Step());
  EXPECT_EQ(stepper.StepsMade(), stepper.LastStep());
}

}  // namespace
}  // namespace swaylab
