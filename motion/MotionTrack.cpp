#include "MotionTrack.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/PixelMapping.h"

namespace swaylab {

double PendulumEnergy(double theta, double omega) {
  return omega * omega / 2 + (1 - std::cos(theta));
}

void TSampleRing::Add(const TMotionSample& sample) {
  if (samples_.empty()) return;
  std::size_t at = first_ + size_;
  if (at >= samples_.size()) at -= samples_.size();
  samples_[at] = sample;
  if (size_ < samples_.size()) {
    ++size_;
  } else if (++first_ == samples_.size()) {
    first_ = 0;
  }
}

TMotionTrack::TMotionTrack(const TRunParameters& params, TSectionKind section,
                           TEngineSettings engine, bool neighbour)
    : run_(params, section, engine),
      neighbour_(neighbour ? std::make_unique<TNeighbourRun>(params, section, engine) : nullptr),
      samples_(static_cast<std::size_t>(kKeptSeconds / (kSampleSteps * StepSize)) + 1),
      drivePeriod_(params.DriveFrequency == 0
                       ? 0
                       : 2 * std::numbers::pi / std::fabs(params.DriveFrequency)) {
  Sample();
}

std::int64_t TMotionTrack::StepsPerPeriod() const {
  // A drive too slow for the run's length (or none) has no period to step through.
  const double steps = std::round(drivePeriod_ / StepSize);
  if (!(steps >= 1) || steps > 0x1p40) return 0;
  return static_cast<std::int64_t>(steps);
}

void TMotionTrack::Sample() {
  const TPendulumState& state = run_.State();
  TMotionSample sample;
  sample.Time = run_.Time();
  sample.Theta = state.Theta;
  sample.Omega = state.Omega;
  // The reduction as the run makes it; beyond it (a state the run is about to refuse) the
  // picture keeps the angle as it is.
  sample.ThetaPlot = std::isfinite(state.Theta) ? ReduceAngle(state.Theta) : state.Theta;
  sample.Energy = PendulumEnergy(state.Theta, state.Omega);
  if (neighbour_ != nullptr) {
    neighbour_->CatchUp(run_.StepsDone());
    const TPendulumState& other = neighbour_->State();
    sample.NeighbourTheta = other.Theta;
    sample.NeighbourThetaPlot = std::isfinite(other.Theta) ? ReduceAngle(other.Theta) : other.Theta;
    sample.NeighbourOmega = other.Omega;
    sample.Log10Distance = std::log10(PhaseDistance(state, other));
  }
  samples_.Add(sample);
}

TMotionTrack::TAdvance TMotionTrack::Advance(std::int64_t steps) {
  TAdvance result;
  while (result.Steps < steps && !run_.Finished()) {
    // Up to the next sample, so that samples fall on every kSampleSteps-th step of the run.
    const std::int64_t toSample = kSampleSteps - run_.StepsDone() % kSampleSteps;
    const TSteppedRun::TAdvance advance = run_.Advance(std::min(steps - result.Steps, toSample));
    result.Steps += advance.Steps;
    if (advance.OnSection) {
      ++result.SectionSteps;
      ++sectionSteps_;
      const std::int64_t step = run_.LastSection().StepIndex;
      if (step != lastSectionStep_ + 1) ++crossings_;
      lastSectionStep_ = step;
      if (dots_.size() < kMostDots)
        dots_.push_back({run_.LastSection().ThetaPlot, run_.LastSection().Omega});
    }
    if (run_.StepsDone() % kSampleSteps == 0) Sample();
  }
  if (neighbour_ != nullptr) neighbour_->CatchUp(run_.StepsDone());
  return result;
}

}  // namespace swaylab
