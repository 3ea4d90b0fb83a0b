#include "RunPendulum.h"

#include "PendulumStepper.h"
#include "RingPendulumStepper.h"
#include "RunLoop.h"
#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/Processors.h"

namespace swaylab {

TRunEnd RunPendulum(const TRunParameters& params, TRunObserver& observer, std::stop_token stop,
                    TDriveThread driveThread) {
  const bool second = driveThread == TDriveThread::Automatic &&
                      params.TotalSteps >= kDriveThreadMinimumSteps && UsableProcessorCount() >= 2;
  return RunPendulumWith(second ? TStepperChoice::DriveThread : TStepperChoice::OneThread, params,
                         observer, stop);
}

TRunEnd RunPendulumWith(TStepperChoice choice, const TRunParameters& params, TRunObserver& observer,
                        std::stop_token stop) {
  const TX87ControlScope controlWord;
  if (params.TotalSteps < 0) return TRunEnd::Completed;
  bool completed;
  if (choice == TStepperChoice::DriveThread) {
    TRingPendulumStepper stepper(params, StartState(params),
                                 static_cast<std::int64_t>(params.TotalSteps) + 1);
    completed = RunSteps(params, stepper, observer, stop);
  } else {
    TPendulumStepper stepper(params, StartState(params));
    completed = RunSteps(params, stepper, observer, stop);
  }
  return completed ? TRunEnd::Completed : TRunEnd::Stopped;
}

}  // namespace swaylab
