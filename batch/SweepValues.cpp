#include "SweepValues.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/X87Math.h"
#include "sim/CrossingFilter.h"
#include "sim/RunPendulum.h"

namespace swaylab {
namespace {

/// A value's rows, kept in order.
class TRowKeeper final : public TRunObserver {
 public:
  explicit TRowKeeper(std::vector<TSectionStep>& rows) : rows_(rows) {}
  void OnSectionStep(const TSectionStep& step) override { rows_.push_back(step); }

 private:
  std::vector<TSectionStep>& rows_;
};

}  // namespace

std::vector<std::string> SweepValueTexts(const std::string& from, const std::string& to, int count,
                                         bool integerParameter) {
  const TX87ControlScope controlWord;
  const double a = StoreDouble(StrToFloat(from));
  const double b = StoreDouble(StrToFloat(to));
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) {
    // Plain double arithmetic (SSE), in the order written: k * (B - A), then / (K - 1).
    const double value =
        count == 1 ? a : a + (static_cast<double>(k) * (b - a)) / static_cast<double>(count - 1);
    if (!integerParameter) {
      texts.push_back(FloatToStr(value));
    } else {
      // Every digit of the largest double (309), its sign and the terminating zero.
      char buffer[DBL_MAX_10_EXP + 3];
      // Ties to even under the default rounding; + 0.0 makes -0 a plain 0.
      std::snprintf(buffer, sizeof buffer, "%.0f", std::nearbyint(value) + 0.0);
      texts.push_back(buffer);
    }
  }
  return texts;
}

TValueResult RunValue(const TFieldTexts& texts, bool perCrossing, std::stop_token stop) {
  TValueResult result;
  TRowKeeper keeper(result.Rows);
  TRowSelection selection(perCrossing, keeper);
  try {
    RunPendulum(ReadRunParameters(texts), selection.Observer(), stop, TDriveThread::Never);
  } catch (const ERuntimeError& error) {
    result.Fault = error.what();
  }
  selection.Finish();
  return result;
}

}  // namespace swaylab
