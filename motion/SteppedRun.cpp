#include "SteppedRun.h"

#include <algorithm>
#include <cmath>

#include "plot/Axes.h"
#include "plot/Canvas.h"
#include "runtime/FloatFaults.h"
#include "sim/PixelMapping.h"

namespace swaylab {
namespace {

/// A canvas that draws nothing: the axes' arithmetic runs, and fails, as on the window's.
class TNullCanvas final : public TCanvas {
 public:
  void SetPenColor(TColor) override {}
  void SetBrushColor(TColor) override {}
  void SetFont(const TFont&) override {}
  void MoveTo(std::int32_t, std::int32_t) override {}
  void LineTo(std::int32_t, std::int32_t) override {}
  void TextOut(std::int32_t, std::int32_t, std::string_view) override {}
  void FillRect(const TRect&) override {}
};

}  // namespace

TSteppedRun::TSteppedRun(const TRunParameters& params, TSectionKind section)
    : params_(params),
      stepper_(params, StartState(params)),
      sectionKind_(section),
      section_(params),
      phaseSection_(params),
      progress_(params.TotalSteps),
      pixelBounds_(params.VerticalScale),
      stepCount_(params.TotalSteps < 0 ? 0 : static_cast<std::int64_t>(params.TotalSteps) + 1),
      nextSectionTest_(params.SkippedSteps) {
  TNullCanvas canvas;
  DrawAxes(canvas, params.VerticalScale);
}

TSteppedRun::TAdvance TSteppedRun::Advance(std::int64_t steps) {
  TAdvance result;
  if (faulted_) return result;
  const std::int64_t end = done_ + std::min(steps, stepCount_ - done_);
  const TPendulumState& state = stepper_.State();
  std::int64_t i = done_;
  try {
    // The body of the run's loop for step i, in the same order; only the view's calls are left
    // out (the progress value is still formed, for its fault).
    for (; i < end; ++i) {
      const double previousPhase = state.DrivePhase;
      stepper_.Step();
      done_ = i + 1;
      ++result.Steps;
      if (progress_.ChangesAt(i)) progress_.Advance(i);
      const bool mapped = !pixelBounds_.MappingCannotFail(state.Theta, state.Omega);
      TPixelPosition pixel;
      if (mapped) pixel = MapToPixel(state.Theta, state.Omega, params_.VerticalScale);
      sectionTime_ = StoreDouble(sectionTime_ + static_cast<long double>(StepSize));
      if (i < nextSectionTest_) continue;
      if (sectionKind_ == TSectionKind::Phase) {
        if (!phaseSection_.IsSectionStep(sectionTime_, previousPhase, state.DrivePhase)) continue;
      } else if (!section_.IsSectionStep(sectionTime_)) {
        nextSectionTest_ = i + 1 + section_.StepsCertainlyOff(sectionTime_);
        continue;
      }
      if (!mapped) pixel = MapToPixel(state.Theta, state.Omega, params_.VerticalScale);
      lastSection_ = {
          i, sectionTime_, state.Theta, state.Omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY};
      result.OnSection = true;
      return result;
    }
  } catch (const ERuntimeError&) {
    faulted_ = true;
    faultStep_ = i;
    throw;
  }
  return result;
}

}  // namespace swaylab
