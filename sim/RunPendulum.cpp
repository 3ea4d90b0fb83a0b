/*
 * Carries a run from a given point to a last step, with one of two steppers, one of two section
 * tests, and a measurer or none. These choices are made once, before the first step, and each
 * combination becomes its own instantiation of RunSteps, so the loop need not ask again. Point and
 * stretch travel by reference, so that the caller of RunStepsWith still has them when it returns.
 */
#include "RunPendulum.h"

#include "PendulumStepper.h"
#include "RingPendulumStepper.h"
#include "RunLoop.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/Processors.h"

namespace swaylab {

TStepperChoice ChooseStepper(const TRunParameters& params, TDriveThread driveThread) {
  // The processors are counted last, and only for an Automatic run whose TotalSteps reaches 131072
  // (1 << 17).
  const bool second = driveThread == TDriveThread::Automatic &&
                      params.TotalSteps >= kDriveThreadMinimumSteps && UsableProcessorCount() >= 2;
  return second ? TStepperChoice::DriveThread : TStepperChoice::OneThread;
}

namespace {

template <class Section, class Tap>
bool StepWith(TStepperChoice choice, const TRunParameters& params, const Section& section,
              TRunObserver& observer, std::stop_token stop, TRunPoint& point, TRunStretch& stretch,
              std::int64_t lastStep, Tap tap) {
  if (choice == TStepperChoice::DriveThread) {
    // The count includes both ends: from NextStep 0 to lastStep 20000000 it is 20000001. The
    // stepper starts from point.State rather than from the parameters, so that a continued run
    // goes on where it stood.
    TRingPendulumStepper stepper(params, point.State, lastStep - point.NextStep + 1);
    return RunSteps(params, section, stepper, observer, stop, point, stretch, lastStep, tap);
  }
  TPendulumStepper stepper(params, point.State);
  return RunSteps(params, section, stepper, observer, stop, point, stretch, lastStep, tap);
}

template <class Tap>
bool StepWithSection(TStepperChoice choice, TSectionKind section, const TRunParameters& params,
                     TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                     TRunStretch& stretch, std::int64_t lastStep, Tap tap) {
  if (section == TSectionKind::Phase)
    return StepWith(choice, params, TPhaseSection(params), observer, stop, point, stretch, lastStep,
                    tap);
  return StepWith(choice, params, TSectionTest(params), observer, stop, point, stretch, lastStep,
                  tap);
}

}  // namespace

TRunEnding RunStepsWith(TStepperChoice choice, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        TRunStretch& stretch, std::int64_t lastStep, TRunMeasurer* measurer) {
  // Set before the section test and the stepper are built, so that their constructors run under
  // the same control word as the steps.
  const TX87ControlScope controlWord;
  // An empty range returns before a stepper exists: TotalSteps -1 with NextStep 0 completes
  // without a step, and the ring stepper's count is never below 1.
  if (lastStep < point.NextStep) return TRunEnding::Completed;
  const bool completed = measurer != nullptr
                             ? StepWithSection(choice, section, params, observer, stop, point,
                                               stretch, lastStep, TMeasurerTap(*measurer))
                             : StepWithSection(choice, section, params, observer, stop, point,
                                               stretch, lastStep, TNoTap());
  return completed ? TRunEnding::Completed : TRunEnding::Stopped;
}

TRunEnding RunStepsWith(TStepperChoice choice, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        std::int64_t lastStep, TRunMeasurer* measurer) {
  // Progress covers this call's steps alone: from step 100 to step 300 the tracker is given 200,
  // however many steps came before.
  TRunStretch stretch = MakeStretch(point.NextStep, lastStep, observer);
  return RunStepsWith(choice, section, params, observer, std::move(stop), point, stretch, lastStep,
                      measurer);
}

TRunEnding RunPendulumWith(TStepperChoice choice, const TRunParameters& params,
                           TRunObserver& observer, std::stop_token stop) {
  TRunPoint point = StartPoint(params);
  return RunStepsWith(choice, TSectionKind::Cosine, params, observer, stop, point,
                      params.TotalSteps);
}

TRunEnding RunPendulum(const TRunParameters& params, TRunObserver& observer, std::stop_token stop,
                       TRunOptions options) {
  TRunPoint point = StartPoint(params);
  return RunStepsWith(ChooseStepper(params, options.DriveThread), options.Section, params, observer,
                      stop, point, params.TotalSteps, options.Measurer);
}

}  // namespace swaylab
