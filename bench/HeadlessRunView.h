/// \brief A run view that gives the default texts and counts section steps.
#pragma once

#include <array>
#include <string>

#include "sim/RunView.h"

namespace swaylab {

// The texts are filled once from kParameterFields, so each run reads the same defaults, while
// axes, progress and points go nowhere. SectionSteps grows with each ShowReadouts call and is not
// reset here: runs sharing a view add up.
class TCountingRunView : public TRunView {
 public:
  TCountingRunView() {
    for (const auto& info : kParameterFields)
      texts_[static_cast<std::size_t>(info.Field)] = info.DefaultText;
  }

  std::string ParameterText(TParameterField field) const override {
    return texts_[static_cast<std::size_t>(field)];
  }
  void DrawAxes(double) override {}
  void SetProgressRange(int, int) override {}
  void SetProgress(int) override {}
  void PlotPoint(std::int32_t, std::int32_t, std::int32_t) override {}
  void ShowReadouts(const TSectionStep&) override { ++SectionSteps; }

  long SectionSteps = 0;

 private:
  std::array<std::string, kParameterFieldCount> texts_;
};

}  // namespace swaylab
