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
      if (run.run_type == Run::RT_Iteration) {
        // "BM_Name", or "BM_Name/arg:1" for a benchmark with arguments.
        const std::string name = run.run_name.args.empty()
                                     ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
        times_[name].push_back(run.GetAdjustedRealTime());
        cpuTimes_[name].push_back(run.GetAdjustedCPUTime());
      }
    ConsoleReporter::ReportRuns(runs);
  }

  /// Prints "ratio: <label> = <median of a / median of b>" when both ran.
  void PrintRatio(const char* label, const std::string& a, const std::string& b) {
    const double numerator = Median(times_, a), denominator = Median(times_, b);
    if (numerator > 0 && denominator > 0)
      std::printf("ratio: %s = %.3f\n", label, numerator / denominator);
  }

  /// Both ratios: of the real times and of the CPU times.
  void PrintRatios(const char* label, const std::string& a, const std::string& b) {
    PrintRatio(label, a, b);
    PrintCpuRatio(label, a, b);
  }

  /// The same with the CPU time of the benchmark's thread: steadier than the real time on a
  /// machine that other work shares, but blind to a second thread's help.
  void PrintCpuRatio(const char* label, const std::string& a, const std::string& b) {
    const double numerator = Median(cpuTimes_, a), denominator = Median(cpuTimes_, b);
    if (numerator > 0 && denominator > 0)
      std::printf("ratio (CPU time): %s = %.3f\n", label, numerator / denominator);
  }

  /// "ratio (CPU time per unit): <label> = ..." of a's CPU time per one of its `aUnits` units of
  /// work to b's per one of its `bUnits`: for benchmarks that do different amounts of the same
  /// work (drive periods, say).
  void PrintCpuRatioPer(const char* label, const std::string& a, double aUnits,
                        const std::string& b, double bUnits) {
    const double numerator = Median(cpuTimes_, a), denominator = Median(cpuTimes_, b);
    if (numerator > 0 && denominator > 0)
      std::printf("ratio (CPU time per unit): %s = %.3f\n", label,
                  (numerator / aUnits) / (denominator / bUnits));
  }

  /// The median real time of a benchmark's runs, in its unit; 0 when it did not run.
  double MedianRealTime(const std::string& name) { return Median(times_, name); }

 private:
  using TTimes = std::map<std::string, std::vector<double>>;

  static double Median(TTimes& times, const std::string& name) {
    auto& values = times[name];
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
  TTimes times_;
  TTimes cpuTimes_;
};

}  // namespace swaylab
