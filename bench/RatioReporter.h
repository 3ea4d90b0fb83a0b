/// \brief A console reporter that also prints the ratio of two benchmarks' median times.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace swaylab {

class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }

  /// Prints "ratio: <label> = <median of a / median of b>" when both ran.
  void PrintRatio(const char* label, const std::string& a, const std::string& b) {
    const double numerator = Median(a), denominator = Median(b);
    if (numerator > 0 && denominator > 0)
      std::printf("ratio: %s = %.3f\n", label, numerator / denominator);
  }

 private:
  double Median(const std::string& name) {
    auto& values = times_[name];
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
  std::map<std::string, std::vector<double>> times_;
};

}  // namespace swaylab
