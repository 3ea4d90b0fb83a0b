/// \brief The pendulum stepper that takes the drive's phases and cosines from a second thread.
#pragma once

#include <cfloat>
#include <cstdint>

#include "DriveRing.h"
#include "PendulumStepper.h"

namespace swaylab {

/// The same steps as TPendulumStepper, bit for bit, for a run of a known number of steps: the
/// drive's cosines come from a TDriveRing, so this thread's loop has one fsin per step on its
/// path. The producer thread ends when the stepper is destroyed.
class TRingPendulumStepper {
 public:
  TRingPendulumStepper(const TRunParameters& params, const TPendulumState& start,
                       std::int64_t steps)
      : constants_(params),
        state_(start),
        ring_(constants_.PhaseAdvance, steps, start.DrivePhase) {}

  const TPendulumState& State() const { return state_; }

  void Step() {
    if (index_ == TDriveRing::kBlockSize) [[unlikely]] {
      block_ = &ring_.NextBlock();
      index_ = 0;
    }
    const double phase = block_->Phase[index_];
    const long double driveCosine = block_->Cosine[index_];
    ++index_;
    constexpr long double h = StepSize;
    const long double omegaOld = state_.Omega;
    const double theta = static_cast<double>(state_.Theta + h * omegaOld);
    // A phase of any finite size is fine here (its cosine is made); an overflowed phase, an
    // angle beyond the range of fsin or a zero quality factor takes the checked step.
    if (!(std::fabs(theta) < kFastArgumentLimit) || !(std::fabs(phase) <= DBL_MAX) ||
        constants_.ZeroQuality) [[unlikely]] {
      CheckedStepWithDrive(state_, constants_, phase, driveCosine);
      return;
    }
    state_.DrivePhase = phase;
    FinishFastStep(state_, constants_, omegaOld, theta, driveCosine);
  }

 private:
  TStepConstants constants_;
  TPendulumState state_;
  TDriveRing ring_;
  const TDriveRing::TBlock* block_ = nullptr;
  int index_ = TDriveRing::kBlockSize;
};

}  // namespace swaylab
