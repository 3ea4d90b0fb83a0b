/// \brief What a run's step does after the pendulum's: the pixel mapping where it may fault,
/// the section clock, the section test and the report of a section step.
#pragma once

#include <cmath>
#include <cstdint>

#include "PendulumStepper.h"
#include "PixelMapping.h"
#include "RunParameters.h"
#include "SectionStep.h"
#include "runtime/X87Math.h"

namespace swaylab {

/// The pixel mapping is computed at every step, but only its faults matter where no point is
/// drawn: rounding fails only for a huge angle, angular velocity or scale. Inside these bounds
/// no rounding of the mapping can leave the 64-bit range, so it is skipped there.
class TPixelFaultBounds {
 public:
  explicit TPixelFaultBounds(double verticalScale) {
    const double scale = std::fabs(verticalScale);
    omegaLimit_ = 0x1p52;
    if (scale * 128.0 * omegaLimit_ > 0x1p60) omegaLimit_ = 0x1p60 / (scale * 128.0);
  }
  bool MappingCannotFail(double theta, double omega) const {
    return std::fabs(theta) < kThetaLimit && std::fabs(omega) < omegaLimit_;
  }

 private:
  static constexpr double kThetaLimit = 0x1p40;
  double omegaLimit_;
};

/// The section clock after one more step: its own running sum, rounded to double at every step.
[[gnu::always_inline]] inline double TickSectionClock(double sectionTime) {
  return StoreDouble(sectionTime + static_cast<long double>(StepSize));
}

/// The tail of one run's steps, with what it keeps from step to step: the bounds of its pixel
/// faults and the next step whose section test may pass. It is inlined into each loop that
/// calls it, so that the loop stays one piece of code.
class TStepTail {
 public:
  TStepTail(double verticalScale, std::int64_t nextSectionTest)
      : pixelBounds_(verticalScale),
        verticalScale_(verticalScale),
        nextSectionTest_(nextSectionTest) {}

  bool MappingCannotFail(const TPendulumState& state) const {
    return pixelBounds_.MappingCannotFail(state.Theta, state.Omega);
  }
  /// Steps before this one are never tested (the skipped steps, or those certainly off).
  std::int64_t NextSectionTest() const { return nextSectionTest_; }

  /// The rest of step `step`, whose pendulum step left `state`, in this order: the pixel
  /// mapping where it may fault; the section clock, `clock()` giving its reading after this
  /// step; the section test (Section's IsSectionStep and StepsCertainlyOff, as TSectionTest
  /// and TPhaseSection have them); at a section step, `report(sectionStep)`. True at a section
  /// step.
  template <class Clock, class Section, class Report>
  [[gnu::always_inline]] bool Finish(std::int64_t step, const TPendulumState& state,
                                     double previousPhase, Clock&& clock, const Section& section,
                                     Report&& report) {
    const bool mapped = !MappingCannotFail(state);
    TPixelPosition pixel;
    if (mapped) pixel = MapToPixel(state.Theta, state.Omega, verticalScale_);
    const double sectionTime = clock();
    if (step < nextSectionTest_) return false;
    if (!section.IsSectionStep(sectionTime, previousPhase, state.DrivePhase)) {
      nextSectionTest_ = step + 1 + section.StepsCertainlyOff(sectionTime);
      return false;
    }
    if (!mapped) pixel = MapToPixel(state.Theta, state.Omega, verticalScale_);
    report(TSectionStep{step, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX,
                        pixel.PixelY});
    return true;
  }

 private:
  TPixelFaultBounds pixelBounds_;
  double verticalScale_;
  std::int64_t nextSectionTest_;
};

}  // namespace swaylab
