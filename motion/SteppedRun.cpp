#include "SteppedRun.h"

#include <algorithm>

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

TSteppedRun::TSteppedRun(const TRunParameters& params, TSectionKind section)
    : run_(params, {.DriveThread = TDriveThread::Never, .Section = section}),
      stepCount_(params.TotalSteps < 0 ? 0 : static_cast<std::int64_t>(params.TotalSteps) + 1) {
  TNullCanvas canvas;
  DrawAxes(canvas, params.VerticalScale);
}

TSteppedRun::TAdvance TSteppedRun::Advance(std::int64_t steps) {
  TAdvance result;
  if (Faulted()) return result;
  TLastSectionObserver observer(lastSection_);
  // The run's first stretch is the whole run: it never goes beyond it.
  result.Steps = run_.AdvanceBy(observer, std::min(steps, stepCount_ - StepsDone()),
                                TRunPause::AfterSectionStep);
  result.OnSection = observer.Seen;
  return result;
}

}  // namespace swaylab
