#include <algorithm>
#include <utility>

#include "RunLoop.h"
#include "RunPendulum.h"

namespace swaylab {
namespace {

/// AdvanceBy's tap: the run's own (TNoTap or TMeasurerTap), and besides it counts the pendulum
/// steps made (so that a fault tells whether its step's pendulum step was complete) and pauses
/// after a section step when asked.
template <class Tap>
class TPieceTap {
 public:
  TPieceTap(Tap tap, std::int64_t& pendulumSteps, TRunPause pause)
      : tap_(tap), pendulumSteps_(pendulumSteps), pause_(pause) {}
  void OnStep(double theta) {
    ++pendulumSteps_;
    tap_.OnStep(theta);
  }
  void OnSectionStep(const TSectionStep& step, double drivePhase) {
    tap_.OnSectionStep(step, drivePhase);
  }
  bool PausesAfterSectionStep() const { return pause_ == TRunPause::AfterSectionStep; }

 private:
  Tap tap_;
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
  std::int64_t pendulumSteps = first;
  // The loop steps the member stepper itself (a local copy measured slower for pieces of a
  // hundred steps), which a fault leaves as it left the pendulum.
  const auto run = [&](auto tap) {
    const TPieceTap piece(tap, pendulumSteps, pause);
    if (options_.Section == TSectionKind::Phase)
      RunSteps(params_, phaseSection_, stepper_, observer, {}, point_, stretch_, lastStep, piece);
    else
      RunSteps(params_, cosineSection_, stepper_, observer, {}, point_, stretch_, lastStep, piece);
  };
  try {
    if (options_.Measurer != nullptr)
      run(TMeasurerTap(*options_.Measurer));
    else
      run(TNoTap());
  } catch (...) {
    faulted_ = true;
    pendulumStepsAtFault_ = pendulumSteps;
    throw;
  }
  return point_.NextStep - first;
}

}  // namespace swaylab
