#include <algorithm>
#include <utility>

#include "RunLoop.h"
#include "RunPendulum.h"

namespace swaylab {
namespace {

/// AdvanceBy's tap: counts the pendulum steps made (so that a fault tells whether its step's
/// pendulum step was complete), feeds the run's measurer, if any, and pauses after a section
/// step when asked.
class TPieceTap {
 public:
  TPieceTap(TRunMeasurer* measurer, std::int64_t& pendulumSteps, TRunPause pause)
      : measurer_(measurer), pendulumSteps_(pendulumSteps), pause_(pause) {}
  void OnStep(double theta) {
    ++pendulumSteps_;
    if (measurer_ != nullptr) measurer_->OnStep(theta);
  }
  void OnSectionStep(const TSectionStep& step, double drivePhase) {
    if (measurer_ != nullptr) measurer_->OnSectionStep(step, drivePhase);
  }
  bool PausesAfterSectionStep() const { return pause_ == TRunPause::AfterSectionStep; }

 private:
  TRunMeasurer* measurer_;
  std::int64_t& pendulumSteps_;
  TRunPause pause_;
};

}  // namespace

TPendulumRun::TPendulumRun(const TRunParameters& params, TRunOptions options)
    : params_(params),
      options_(options),
      point_(StartPoint(params)),
      stepper_(params, point_.State),
      cosineSection_(params),
      phaseSection_(params) {}

TRunEnding TPendulumRun::Advance(TRunObserver& observer, std::stop_token stop) {
  if (faulted_) return TRunEnding::Completed;
  const std::int64_t lastStep = point_.NextStep + params_.TotalSteps;
  stretch_ = MakeStretch(point_.NextStep, lastStep, observer);
  TRunEnding ending;
  try {
    ending = RunStepsWith(ChooseStepper(params_, options_.DriveThread), options_.Section, params_,
                          observer, std::move(stop), point_, stretch_, lastStep, options_.Measurer);
  } catch (...) {
    faulted_ = true;
    pendulumStepsAtFault_ = point_.NextStep;
    throw;
  }
  // AdvanceBy goes on from here with a stepper of its own.
  stepper_ = TPendulumStepper(params_, point_.State);
  return ending;
}

std::int64_t TPendulumRun::AdvanceBy(TRunObserver& observer, std::int64_t steps, TRunPause pause) {
  if (faulted_ || steps <= 0) return 0;
  if (point_.NextStep > stretch_.Last)
    stretch_ = MakeStretch(point_.NextStep, point_.NextStep + params_.TotalSteps, observer);
  const std::int64_t first = point_.NextStep;
  const std::int64_t lastStep = std::min(stretch_.Last, first + steps - 1);
  if (lastStep < first) return 0;  // a negative step count: no step
  // The loop runs on a copy, so that it keeps the stepper in registers.
  TPendulumStepper stepper = stepper_;
  std::int64_t pendulumSteps = first;
  const TPieceTap tap(options_.Measurer, pendulumSteps, pause);
  try {
    if (options_.Section == TSectionKind::Phase)
      RunSteps(params_, phaseSection_, stepper, observer, {}, point_, stretch_, lastStep, tap);
    else
      RunSteps(params_, cosineSection_, stepper, observer, {}, point_, stretch_, lastStep, tap);
  } catch (...) {
    faulted_ = true;
    stepper_ = stepper;
    pendulumStepsAtFault_ = pendulumSteps;
    throw;
  }
  stepper_ = stepper;
  return point_.NextStep - first;
}

}  // namespace swaylab
