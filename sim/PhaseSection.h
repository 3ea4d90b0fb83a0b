/// \brief The section at an exact drive phase: one step per drive period, the first at which the
/// phase has passed the position.
#pragma once

#include <cmath>
#include <cstdint>

#include "RunParameters.h"

namespace swaylab {

/// Which test decides the section steps.
enum class TSectionKind {
  Cosine,  // |cos(omegaD * t) - cos(position)| < tolerance: the program's own test
  Phase,   // the drive phase passing position + 2 pi k
};

/// The drive phase φ (the state's stored, never wrapped phase) lies in turn
/// n(φ) = floor((φ − P) / 2π), evaluated in extended precision with 2π to 64 bits and P the
/// position. A step lies on the section when its phase lies in another turn than the phase
/// before it, that is when the step carried the phase onto or past P + 2πk for some whole k
/// (downwards too, for a negative drive frequency). While a step advances the phase by less
/// than 2π, every drive period has exactly one such step, at the same phase of the period.
class TPhaseSection {
 public:
  explicit TPhaseSection(const TRunParameters& params) : position_(params.SectionPosition) {}

  bool IsSectionStep(double, double previousPhase, double phase) const {
    return Turn(previousPhase) != Turn(phase);
  }
  /// The turns are counted at every step.
  std::int64_t StepsCertainlyOff(double) const { return 0; }

  /// (φ − P) / 2π, whose floor is the turn of φ.
  long double Turns(double phase) const {
    return (static_cast<long double>(phase) - position_) / kTwoPi;
  }
  long double Turn(double phase) const { return std::floor(Turns(phase)); }

 private:
  static constexpr long double kTwoPi = 6.283185307179586476925286766559L;

  double position_;
};

}  // namespace swaylab
