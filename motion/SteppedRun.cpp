#include "SteppedRun.h"

#include <algorithm>
#include <cmath>

#include "plot/Axes.h"
#include "plot/Canvas.h"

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

/// Keeps the section step that a piece of the run ends with; the progress goes nowhere (it is
/// still formed, for its fault).
class TLastSectionObserver final : public TRunObserver {
 public:
  explicit TLastSectionObserver(TSectionStep& last) : last_(last) {}
  void OnSectionStep(const TSectionStep& step) override {
    last_ = step;
    Seen = true;
  }
  bool Seen = false;

 private:
  TSectionStep& last_;
};

}  // namespace

TSteppedRun::TSteppedRun(const TRunParameters& params, TSectionKind section, TEngineSettings engine)
    : run_(params, {.DriveThread = TDriveThread::Never, .Section = section}),
      engine_(engine),
      stepCount_(params.TotalSteps < 0 ? 0 : static_cast<std::int64_t>(params.TotalSteps) + 1) {
  TNullCanvas canvas;
  DrawAxes(canvas, params.VerticalScale);
  if (engine.Engine == TEngine::Ode) {
    equation_.emplace(params, engine.StepsPerPeriod);
    equationState_ = {params.ThetaStart, params.OmegaStart, 0};
  }
}

TSteppedRun::TAdvance TSteppedRun::Advance(std::int64_t steps) {
  TAdvance result;
  if (Faulted()) return result;
  if (equation_) return AdvanceEquation(steps);
  TLastSectionObserver observer(lastSection_);
  // The run's first stretch is the whole run: it never goes beyond it.
  result.Steps = run_.AdvanceBy(observer, std::min(steps, stepCount_ - StepsDone()),
                                TRunPause::AfterSectionStep);
  result.OnSection = observer.Seen;
  return result;
}

TSteppedRun::TAdvance TSteppedRun::AdvanceEquation(std::int64_t steps) {
  const std::int64_t target = ticks_ + std::clamp<std::int64_t>(steps, 0, stepCount_ - ticks_);
  const TDriveGrid& grid = equation_->Grid();
  // The first tick that ends at or after a time of the equation's grid.
  const auto tickOf = [](double time) {
    return static_cast<std::int64_t>(std::ceil(time / StepSize - 1e-9));
  };
  const double frequency = run_.Parameters().DriveFrequency;
  while (!equation_->Finished() &&
         grid.TimeOf(equation_->StepsMade() + 1) <= static_cast<double>(target) * StepSize) {
    bool row = false;
    try {
      row = equation_->Step();
    } catch (...) {
      equationFaultStep_ = std::max(ticks_, tickOf(grid.TimeOf(equation_->StepsMade())));
      throw;
    }
    equationState_ = {equation_->Theta(), equation_->Omega(), frequency * equation_->Time()};
    if (row) {
      // A pause right after the row, as the map's run pauses after its section step.
      lastSection_ = equation_->LastRow();
      const std::int64_t at = std::clamp(tickOf(equation_->Time()), ticks_, target);
      TAdvance result{at - ticks_, true};
      ticks_ = at;
      return result;
    }
  }
  TAdvance result{target - ticks_, false};
  ticks_ = target;
  return result;
}

}  // namespace swaylab
