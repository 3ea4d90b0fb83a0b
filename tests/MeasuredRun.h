/// \brief A run as a plain loop of the stepper and the section test, feeding the measures as
/// the run loop does: every step's angle, then every section step after the skipped steps.
#pragma once

#include <cstdint>

#include "runtime/X87Math.h"
#include "sim/PendulumStepper.h"
#include "sim/PixelMapping.h"
#include "sim/RunMeasures.h"
#include "sim/SectionTest.h"

namespace swaylab::test {

/// Where a run starts: its first state, with the step index and the section clock that go
/// with it (a run resumed from the middle of a longer one keeps that one's numbering).
struct TRunResume {
  TPendulumState State;
  double SectionTime = 0;
  std::int64_t FirstStep = 0;
};

/// Steps FirstStep .. params.TotalSteps, or up to `lastStep` when that comes first; the measures
/// skip the steps below params.SkippedSteps.
inline TRunMeasures MeasureRun(const TRunParameters& params, const TRunResume& resume,
                               std::int64_t lastStep = INT64_MAX) {
  TRunParameters measured = params;
  measured.SkippedSteps =
      static_cast<std::int32_t>(std::max<std::int64_t>(0, params.SkippedSteps - resume.FirstStep));
  TRunMeasurer measurer(measured);
  TPendulumStepper stepper(params, resume.State);
  const TPendulumState& state = stepper.State();
  const TSectionTest section(params);
  double sectionTime = resume.SectionTime;
  const std::int64_t last = std::min<std::int64_t>(lastStep, params.TotalSteps);
  std::int64_t nextSectionTest = params.SkippedSteps;
  for (std::int64_t i = resume.FirstStep; i <= last; ++i) {
    stepper.Step();
    measurer.OnStep(state.Theta);
    sectionTime = StoreDouble(sectionTime + static_cast<long double>(StepSize));
    if (i < nextSectionTest) continue;
    if (!section.IsSectionStep(sectionTime)) {
      nextSectionTest = i + 1 + section.StepsCertainlyOff(sectionTime);
      continue;
    }
    const TPixelPosition pixel = MapToPixel(state.Theta, state.Omega, params.VerticalScale);
    measurer.OnSectionStep(
        {i, sectionTime, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY},
        state.DrivePhase);
  }
  return measurer.Result();
}

/// A whole run from its start.
inline TRunMeasures MeasureRun(const TRunParameters& params, std::int64_t lastStep = INT64_MAX) {
  return MeasureRun(params, {StartState(params), 0.0, 0}, lastStep);
}

}  // namespace swaylab::test
