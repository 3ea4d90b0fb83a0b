/// \brief Test helpers for the numeric run: field texts from a table, and an observer that
/// records everything a run reports.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/RunLoop.h"
#include "sim/RunObserver.h"
#include "sim/RunParameters.h"
#include "sim/RunPendulum.h"

namespace swaylab::test {

/// The ten field texts, the defaults unless set; remembers the order in which they are read.
class TFieldTable : public TParameterSource {
 public:
  TFieldTable() : texts_(DefaultFieldTexts()) {}
  TFieldTable& Set(TParameterField field, std::string text) {
    texts_[static_cast<std::size_t>(field)] = std::move(text);
    return *this;
  }
  std::string ParameterText(TParameterField field) const override {
    FieldsRead.push_back(field);
    return texts_[static_cast<std::size_t>(field)];
  }
  TRunParameters Parameters() const { return ReadRunParameters(*this); }
  const TFieldTexts& Texts() const { return texts_; }

  mutable std::vector<TParameterField> FieldsRead;

 private:
  TFieldTexts texts_;
};

/// Records the section steps and progress values of a run.
class TRecordingObserver : public TRunObserver {
 public:
  void OnSectionStep(const TSectionStep& step) override { SectionSteps.push_back(step); }
  void OnProgress(int percent) override { ProgressValues.push_back(percent); }
  std::int64_t ProgressHeartbeat() const override { return Heartbeat; }

  std::int64_t Heartbeat = 0;  // 1: a progress report at every step
  std::vector<int> ProgressValues;
  std::vector<TSectionStep> SectionSteps;
};

/// What a run gave: its reports, its end, and the message of its fault (empty when none).
struct TRecordedRun {
  std::vector<TSectionStep> SectionSteps;
  std::vector<int> ProgressValues;
  TRunEnding End = TRunEnding::Completed;
  std::string Fault;
};

/// Runs the table's parameters, catching the fault (a text that does not convert too).
inline TRecordedRun RecordRun(const TFieldTable& fields, std::int64_t heartbeat = 0,
                              std::optional<TStepperChoice> stepper = std::nullopt) {
  TRecordingObserver observer;
  observer.Heartbeat = heartbeat;
  TRecordedRun run;
  try {
    const TRunParameters params = fields.Parameters();
    run.End = stepper ? RunPendulumWith(*stepper, params, observer) : RunPendulum(params, observer);
  } catch (const ERuntimeError& error) {
    run.Fault = error.what();
  }
  run.SectionSteps = std::move(observer.SectionSteps);
  run.ProgressValues = std::move(observer.ProgressValues);
  return run;
}

/// Runs of consecutive section steps: (first step index, length).
inline std::vector<std::pair<std::int64_t, int>> SectionRuns(
    const std::vector<TSectionStep>& steps) {
  std::vector<std::pair<std::int64_t, int>> runs;
  for (const auto& step : steps) {
    if (!runs.empty() && runs.back().first + runs.back().second == step.StepIndex)
      ++runs.back().second;
    else
      runs.push_back({step.StepIndex, 1});
  }
  return runs;
}

}  // namespace swaylab::test
