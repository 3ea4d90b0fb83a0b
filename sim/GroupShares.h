/// \brief What the runs of a group share: the drive of one frequency, and the section test of one
/// frequency and position.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "PendulumStepper.h"
#include "PhaseSection.h"
#include "SectionTest.h"
#include "runtime/FloatFaults.h"
#include "runtime/X87Math.h"

namespace swaylab {

/// Whether two parameters are the same double, bit for bit.
inline bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

/// The drive's phase and cosine for the runs of one frequency, formed one step ahead exactly as
/// TPendulumStepper forms them: phase(k) = double(phase(k-1) + h * omegaD) from phase 0, an
/// overflowed phase passed on as infinity (each run raises the fault when it stores it), and an
/// argument beyond the x87 range with cosine 0. Two slots, indexed by the step's parity, hold
/// this step's values and the next one's.
class TSharedDrive {
 public:
  explicit TSharedDrive(const TRunParameters& params)
      : frequency_(params.DriveFrequency), advance_(TStepConstants(params).PhaseAdvance) {
    phase_[0] = static_cast<double>(0.0 + advance_);
    cosine_[0] = Cos(phase_[0]);
  }

  bool Serves(const TRunParameters& params) const {
    return SameBits(frequency_, params.DriveFrequency);
  }

  /// Forms the values of the step after `step` from those of `step`.
  void PrepareAfter(std::int64_t step) {
    const int now = static_cast<int>(step & 1);
    const double ahead = static_cast<double>(phase_[now] + advance_);
    phase_[now ^ 1] = ahead;
    cosine_[now ^ 1] = Cos(ahead);
  }

  double Phase(std::int64_t step) const { return phase_[step & 1]; }
  long double Cosine(std::int64_t step) const { return cosine_[step & 1]; }

 private:
  double frequency_;
  long double advance_;  // h * omegaD in extended
  double phase_[2];
  long double cosine_[2];
};

/// The section test of the runs of one frequency and position, evaluated at most once per step
/// whichever of them asks.
///
/// The cosine test is evaluated when a run asks; its fault (an argument that overflows) is kept
/// as the result of that step, for each run that tests it. The phase test looks at every step's
/// phase (Track), since it compares each phase with the one before; it never faults.
class TSharedSectionTest {
 public:
  TSharedSectionTest(const TRunParameters& params, TSectionKind kind)
      : frequency_(params.DriveFrequency), position_(params.SectionPosition) {
    if (kind == TSectionKind::Phase) {
      phase_.emplace(params);
      SetTurn(phase_->Turn(StartState(params).DrivePhase));
    } else {
      cosine_.emplace(params);
    }
  }

  bool Serves(const TRunParameters& params) const {
    return SameBits(frequency_, params.DriveFrequency) &&
           SameBits(position_, params.SectionPosition);
  }

  /// The phase test: with every step's phase, finite, in order from step 0. True when the step
  /// lies on the section, which At() then tells too.
  bool Track(double phase) {
    // floor(turns) equals the turn before exactly when turn <= turns < turnEnd_; the floor is
    // needed only when the phase enters another turn.
    const long double turns = phase_->Turns(phase);
    if (turns >= turn_ && turns < turnEnd_) [[likely]] {
      crossed_ = false;
    } else {
      const long double turn = std::floor(turns);
      crossed_ = turn != turn_;
      SetTurn(turn);
    }
    return crossed_;
  }

  struct TResult {
    bool OnSection = false;
    std::int64_t StepsOff = 0;  // when off: the steps after this one that certainly miss it
    bool Faulted = false;       // the message is Fault()
  };

  /// The test at step `step`, whose section clock reads `sectionTime`.
  TResult At(std::int64_t step, double sectionTime) {
    if (phase_) return {crossed_, 0, false};
    if (step != step_) {
      step_ = step;
      result_ = {};
      try {
        result_.OnSection = cosine_->IsSectionStep(sectionTime);
        if (!result_.OnSection) result_.StepsOff = cosine_->StepsCertainlyOff(sectionTime);
      } catch (const ERuntimeError& error) {
        fault_ = error.what();
        result_.Faulted = true;
      }
    }
    return result_;
  }
  const std::string& Fault() const { return fault_; }

 private:
  void SetTurn(long double turn) {
    turn_ = turn;
    // Beyond 2^62 turns, turn + 1 may round: an empty interval leaves every step to the floor.
    turnEnd_ = std::fabs(turn) < 0x1p62L ? turn + 1 : turn;
  }

  double frequency_;
  double position_;
  std::optional<TSectionTest> cosine_;
  std::int64_t step_ = -1;
  TResult result_;
  std::string fault_;
  std::optional<TPhaseSection> phase_;
  long double turn_ = 0;  // the turn of the last phase tracked
  long double turnEnd_ = 0;
  bool crossed_ = false;
};

/// One run's view of its shared section test at one step, in the form of TSectionTest that
/// TStepTail asks: the test's fault, kept once for every run that shares it, is thrown as this
/// run's. The phases go unused: the shared test tracks them itself.
class TSharedTestAtStep {
 public:
  TSharedTestAtStep(TSharedSectionTest& test, std::int64_t step) : test_(test), step_(step) {}

  bool IsSectionStep(double sectionTime, double, double) const {
    const TSharedSectionTest::TResult result = test_.At(step_, sectionTime);
    if (result.Faulted) throw ERuntimeError(test_.Fault());
    return result.OnSection;
  }
  std::int64_t StepsCertainlyOff(double sectionTime) const {
    return test_.At(step_, sectionTime).StepsOff;
  }

 private:
  TSharedSectionTest& test_;
  std::int64_t step_;
};

}  // namespace swaylab
