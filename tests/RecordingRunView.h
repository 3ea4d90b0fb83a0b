/// \brief A run view for tests: field texts from a table, and a log of everything the run did.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/RunView.h"

namespace swaylab::test {

// Stands in for a user interface: the run reads its parameters from texts_, and what it reports is
// appended to the public lists in call order for the test to inspect.
class TRecordingRunView : public TRunView {
 public:
  TRecordingRunView() {
    for (const auto& info : kParameterFields) Set(info.Field, std::string(info.DefaultText));
  }
  // The field's numeric value is the index into texts_, so it must be below kParameterFieldCount.
  // Returning the view lets calls be chained.
  TRecordingRunView& Set(TParameterField field, std::string text) {
    texts_[static_cast<std::size_t>(field)] = std::move(text);
    return *this;
  }

  std::string ParameterText(TParameterField field) const override {
    FieldsRead.push_back(field);
    return texts_[static_cast<std::size_t>(field)];
  }
  void DrawAxes(double verticalScale) override { AxesDrawn.push_back(verticalScale); }
  void SetProgressRange(int minimum, int maximum) override {
    ProgressMinimum = minimum;
    ProgressMaximum = maximum;
  }
  void SetProgress(int position) override { ProgressValues.push_back(position); }
  std::int64_t ProgressHeartbeat() const override { return Heartbeat; }
  void PlotPoint(std::int32_t x, std::int32_t y, std::int32_t size) override {
    Points.push_back({x, y, size});
  }
  void ShowReadouts(const TSectionStep& step) override { SectionSteps.push_back(step); }

  struct TPoint {
    std::int32_t X, Y, Size;
  };
  std::int64_t Heartbeat = 0;  // 1: a progress report at every step
  // Mutable because ParameterText is const yet logs its reads, repeated ones included.
  mutable std::vector<TParameterField> FieldsRead;
  std::vector<double> AxesDrawn;
  // Stays -1 until SetProgressRange is called, so a test can tell a missing call from a range
  // starting at 0.
  int ProgressMinimum = -1, ProgressMaximum = -1;
  std::vector<int> ProgressValues;
  std::vector<TPoint> Points;
  std::vector<TSectionStep> SectionSteps;

 private:
  std::array<std::string, kParameterFieldCount> texts_;
};

/// Runs of consecutive section steps: (first step index, length).
inline std::vector<std::pair<std::int64_t, int>> SectionRuns(
    const std::vector<TSectionStep>& steps) {
  std::vector<std::pair<std::int64_t, int>> runs;
  for (const auto& step : steps) {
    // First index plus length is the next index expected. Steps 5, 6, 7, 10 give (5, 3) and (10,
    // 1); a repeated index starts a new run.
    if (!runs.empty() && runs.back().first + runs.back().second == step.StepIndex)
      ++runs.back().second;
    else
      runs.push_back({step.StepIndex, 1});
  }
  return runs;
}

}  // namespace swaylab::test
