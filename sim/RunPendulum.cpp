#include "RunPendulum.h"

#include "PendulumStepper.h"
#include "RingPendulumStepper.h"
#include "RunLoop.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/Processors.h"

namespace swaylab {
namespace {

TStepperChoice ChooseStepper(const TRunParameters& params, TDriveThread driveThread) {
  const bool second = driveThread == TDriveThread::Automatic &&
                      params.TotalSteps >= kDriveThreadMinimumSteps && UsableProcessorCount() >= 2;
  return second ? TStepperChoice::DriveThread : TStepperChoice::OneThread;
}

template <class Section, class Tap>
bool StepWith(TStepperChoice choice, const TRunParameters& params, const Section& section,
              TRunObserver& observer, std::stop_token stop, TRunPoint& point, std::int64_t lastStep,
              Tap tap) {
  if (choice == TStepperChoice::DriveThread) {
    TRingPendulumStepper stepper(params, point.State, lastStep - point.NextStep + 1);
    return RunSteps(params, section, stepper, observer, stop, point, lastStep, tap);
  }
  TPendulumStepper stepper(params, point.State);
  return RunSteps(params, section, stepper, observer, stop, point, lastStep, tap);
}

template <class Tap>
bool StepWithSection(TStepperChoice choice, TSectionKind section, const TRunParameters& params,
                     TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                     std::int64_t lastStep, Tap tap) {
  if (section == TSectionKind::Phase)
    return StepWith(choice, params, TPhaseSection(params), observer, stop, point, lastStep, tap);
  return StepWith(choice, params, TSectionTest(params), observer, stop, point, lastStep, tap);
}

}  // namespace

TRunEnding RunStepsWith(TStepperChoice choice, TSectionKind section, const TRunParameters& params,
                        TRunObserver& observer, std::stop_token stop, TRunPoint& point,
                        std::int64_t lastStep, TRunMeasurer* measurer) {
  const TX87ControlScope controlWord;
  if (lastStep < point.NextStep) return TRunEnding::Completed;
  const bool completed =
      measurer != nullptr
          ? StepWithSection(choice, section, params, observer, stop, point, lastStep,
                            TMeasurerTap(*measurer))
          : StepWithSection(choice, section, params, observer, stop, point, lastStep, TNoTap());
  return completed ? TRunEnding::Completed : TRunEnding::Stopped;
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

TPendulumRun::TPendulumRun(const TRunParameters& params, TRunOptions options)
    : params_(params), options_(options), point_(StartPoint(params)) {}

TRunEnding TPendulumRun::Advance(TRunObserver& observer, std::stop_token stop) {
  if (faulted_) return TRunEnding::Completed;
  const std::int64_t lastStep = point_.NextStep + params_.TotalSteps;
  try {
    return RunStepsWith(ChooseStepper(params_, options_.DriveThread), options_.Section, params_,
                        observer, stop, point_, lastStep, options_.Measurer);
  } catch (...) {
    faulted_ = true;
    throw;
  }
}

}  // namespace swaylab
