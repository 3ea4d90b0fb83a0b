/*
 * Turns a sweep's two end texts into evenly spaced parameter texts, and runs the simulation once
 * for one set of such texts. The run reads its parameters from a view and reports section steps
 * back to it; drawing and progress calls do nothing. Reported steps pass through a row selection
 * into the result, which also carries the message of a run that faulted.
 */
#include "SweepValues.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "CrossingFilter.h"
#include "RunSimulation.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/X87Math.h"

namespace swaylab {
namespace {

/// The run's side of one value: texts in, rows kept.
class TValueView final : public TRunView {
 public:
  TValueView(const std::array<std::string, kParameterFieldCount>& texts, bool perCrossing,
             std::vector<TSectionStep>& rows)
      : texts_(texts), rows_(rows), selection_(perCrossing) {}
  std::string ParameterText(TParameterField field) const override {
    return texts_[static_cast<std::size_t>(field)];
  }
  void DrawAxes(double) override {}
  void SetProgressRange(int, int) override {}
  void SetProgress(int) override {}
  void PlotPoint(std::int32_t, std::int32_t, std::int32_t) override {}
  void ShowReadouts(const TSectionStep& step) override {
    selection_.Add(step, [this](const TSectionStep& row) { rows_.push_back(row); });
  }
  void FinishRows() {
    selection_.Finish([this](const TSectionStep& row) { rows_.push_back(row); });
  }

 private:
  // Both references point at the caller's objects, which must outlive the view.
  const std::array<std::string, kParameterFieldCount>& texts_;
  std::vector<TSectionStep>& rows_;
  TRowSelection selection_;
};

}  // namespace

std::vector<std::string> SweepValueTexts(const std::string& from, const std::string& to, int count,
                                         bool integerParameter) {
  const double a = StoreDouble(StrToFloat(from));
  const double b = StoreDouble(StrToFloat(to));
  std::vector<std::string> texts;
  // From 1 to 2 with count 5, k = 1 gives 1 + (1 * 1) / 4 = 1.25. A count of 1 takes the start
  // value and avoids dividing by zero; a count of 0 gives no texts. Integer parameters can repeat:
  // the same sweep gives 1, 1, 2, 2, 2.
  for (int k = 0; k < count; ++k) {
    // Plain double arithmetic (SSE), in the order written: k * (B - A), then / (K - 1).
    const double value =
        count == 1 ? a : a + (static_cast<double>(k) * (b - a)) / static_cast<double>(count - 1);
    if (!integerParameter) {
      texts.push_back(FloatToStr(value));
    } else {
      char buffer[64];
      // Ties to even under the default rounding; + 0.0 makes -0 a plain 0.
      std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(value) + 0.0);
      texts.push_back(buffer);
    }
  }
  return texts;
}

TValueResult RunValue(const std::array<std::string, kParameterFieldCount>& texts,
                      bool perCrossing) {
  TValueResult result;
  TValueView view(texts, perCrossing, result.Rows);
  try {
    RunSimulation(view, TDriveThread::Never);
  } catch (const ERuntimeError& error) {
    // The rows gathered before the fault stay in the result.
    result.Fault = error.what();
  }
  // Runs after a fault too, so that the selection can still hand over what it has left.
  view.FinishRows();
  return result;
}

}  // namespace swaylab
