/// \brief One row per crossing of the section: the middle of each run of consecutive steps.
#pragma once

#include <optional>
#include <vector>

#include "RunView.h"

namespace swaylab {

/// At a flat section position every crossing gives a run of about 42 consecutive section
/// steps. The filter keeps the run being formed and gives its middle row, row (n - 1) / 2 of
/// n counting from 0, once the run is over: when a step that does not follow it arrives, or
/// at the end of the rows (a run cut short by a fault gives the middle of what it has).
class TCrossingFilter {
 public:
  /// The middle row of the run that this step ends, if it ends one.
  std::optional<TSectionStep> Add(const TSectionStep& step) {
    std::optional<TSectionStep> finished;
    if (!run_.empty() && step.StepIndex != run_.back().StepIndex + 1) finished = Flush();
    run_.push_back(step);
    return finished;
  }

  /// The middle row of the last run, if there is one; the filter is then empty.
  std::optional<TSectionStep> Flush() {
    if (run_.empty()) return std::nullopt;
    const TSectionStep middle = run_[(run_.size() - 1) / 2];
    run_.clear();
    return middle;
  }

 private:
  std::vector<TSectionStep> run_;
};

/// Which section rows a tool keeps: every one, or the middle one of each crossing.
class TRowSelection {
 public:
  explicit TRowSelection(bool perCrossing) {
    if (perCrossing) crossings_.emplace();
  }

  /// Hands `keep` the rows that this step lets through.
  template <class Keep>
  void Add(const TSectionStep& step, Keep&& keep) {
    if (!crossings_) return keep(step);
    if (const auto middle = crossings_->Add(step)) keep(*middle);
  }

  /// Hands `keep` what the selection still holds: at the end of a run, or at its fault.
  template <class Keep>
  void Finish(Keep&& keep) {
    if (crossings_)
      if (const auto middle = crossings_->Flush()) keep(*middle);
  }

 private:
  std::optional<TCrossingFilter> crossings_;
};

}  // namespace swaylab
