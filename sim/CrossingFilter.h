/// \brief One row per crossing of the section: the middle of each run of consecutive steps.
#pragma once

#include <optional>
#include <vector>

#include "RunObserver.h"

namespace swaylab {

/// At a flat section position every crossing gives a run of about 42 consecutive section
/// steps. The filter stands between a run and its row sink: it keeps the run of steps being
/// formed and passes on its middle row, row (n - 1) / 2 of n counting from 0, once the run is
/// over: when a step that does not follow it arrives, or at Flush() (a run cut short by a fault
/// gives the middle of what it has). Progress passes straight through.
class TCrossingFilter final : public TRunObserver {
 public:
  explicit TCrossingFilter(TRunObserver& sink) : sink_(sink) {}

  void OnSectionStep(const TSectionStep& step) override {
    if (!run_.empty() && step.StepIndex != run_.back().StepIndex + 1) Flush();
    run_.push_back(step);
  }
  void OnProgress(int percent) override { sink_.OnProgress(percent); }
  std::int64_t ProgressHeartbeat() const override { return sink_.ProgressHeartbeat(); }

  /// Passes on the middle row of the last run, if there is one; the filter is then empty.
  void Flush() {
    if (run_.empty()) return;
    const TSectionStep middle = run_[(run_.size() - 1) / 2];
    run_.clear();
    sink_.OnSectionStep(middle);
  }

 private:
  TRunObserver& sink_;
  std::vector<TSectionStep> run_;
};

/// Which section rows reach a sink: every one, or the middle one of each crossing.
class TRowSelection {
 public:
  TRowSelection(bool perCrossing, TRunObserver& sink) : sink_(sink) {
    if (perCrossing) crossings_.emplace(sink);
  }

  /// The observer to hand the run.
  TRunObserver& Observer() { return crossings_ ? *crossings_ : sink_; }

  /// Passes on what the selection still holds: at the end of a run, or at its fault.
  void Finish() {
    if (crossings_) crossings_->Flush();
  }

 private:
  TRunObserver& sink_;
  std::optional<TCrossingFilter> crossings_;
};

}  // namespace swaylab
