/*
 * Runs one parameter over a range of values and lays the rows of the runs end to end in shared
 * columns. The checked sweep supplies the texts of each value to the engine, and DrainEngine hands
 * the results back in order to a callback that appends rows, measures and faults. That callback
 * has no GIL, so it fills C++ vectors only; arrays, fault list and record are made afterwards.
 */
#include <optional>
#include <vector>

#include "Arguments.h"
#include "Calls.h"
#include "Columns.h"
#include "EngineDrain.h"
#include "Watch.h"
#include "sim/RunGroup.h"
#include "sweep/SweepEngine.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepSettings.h"

namespace swaylab::python {
namespace {

/// A value whose run faulted: the sweep goes on, as swaylab-sweep's does.
struct TValueFault {
  double Value;
  std::string Text, Message;
  std::int64_t Step;  // -1 for none (rows that could not be kept)
};

/// The argument that a range error names.
const char* BoundArgument(TSweepBound bound) {
  switch (bound) {
    case TSweepBound::From:
      return "start";
    case TSweepBound::To:
      return "stop";
    case TSweepBound::Step:
      break;
  }
  return "start, stop";
}

// Called while the GIL is held, so a bad range or text becomes a Python exception before the
// engine is started.
TCheckedSweep CheckedSweep(const TSweepArguments& args) {
  try {
    return TCheckedSweep({.Varied = args.Varied,
                          .From = args.Start,
                          .To = args.Stop,
                          .Count = args.Count,
                          .Texts = args.Texts,
                          .PerCrossing = args.PerCrossing,
                          .Section = args.Section,
                          .Engine = args.Engine});
  } catch (const ESweepBoundError& error) {
    throw py::value_error(std::string(BoundArgument(error.Bound())) + ": " + error.what());
  } catch (const EFieldError& error) {
    RaiseFieldError(error);
  }
}

}  // namespace

py::dict Sweep(const py::kwargs& kwargs) {
  const TSweepArguments args = ReadSweepArguments(kwargs);
  const TCheckedSweep sweep = CheckedSweep(args);
  TWatch watch(args.Progress);
  TSweepProgress progress;
  const TValueOptions options{.PerCrossing = args.PerCrossing,
                              .Section = args.Section,
                              .Measure = args.Measures,
                              .Progress = &progress,
                              .Engine = args.Engine};
  TRowColumns rows;
  rows.Sweep = true;
  TMeasureColumns measures;
  measures.Sweep = true;
  std::vector<TValueFault> faults;
  // Called by DrainEngine once the GIL is released, so it must not touch Python objects.
  const auto start = [&] {
    return StartSweepEngine(
        static_cast<std::size_t>(args.Count), args.Threads, kDefaultGroupWidth,
        [&sweep](std::size_t i) { return sweep.Texts(static_cast<int>(i)); }, options);
  };
  int k = 0;
  DrainEngine(
      start, static_cast<std::size_t>(args.Count), progress, watch, [&](TValueResult&& result) {
        // Results come in order, so counting the calls pairs them with their values: the third
        // result takes Text(2).
        const std::string text = sweep.Text(k++);
        const double value = ValueOfText(text);
        if (args.Measures) {
          measures.Value.push_back(value);
          // One entry per value, so this stays as long as Value even for a run that gave no
          // measures.
          measures.Measures.push_back(result.Measures.value_or(NoMeasures()));
        }
        const bool kept = result.Rows.ForEachRow([&](const TSectionStep& step) {
          // Repeated for each row: a value with 300 rows puts 300 equal entries here.
          rows.Value.push_back(value);
          rows.Add(step);
          return true;
        });
        // Checked first, so a value gets at most one fault entry, and rows that could not be kept
        // take precedence over the run's own fault.
        if (!kept)
          faults.push_back(
              {value, text, "the value's rows could not be kept: " + result.Rows.Error(), -1});
        else if (!result.Fault.empty())
          faults.push_back({value, text, result.Fault, result.FaultStep});
      });
  py::dict result = RowArrays(rows);
  if (args.Measures) result["measures"] = MeasureArrays(measures);
  py::list faultList;
  for (const TValueFault& fault : faults)
    faultList.append(py::dict(py::arg("value") = fault.Value, py::arg("text") = fault.Text,
                              py::arg("step") = fault.Step, py::arg("message") = fault.Message));
  result["faults"] = faultList;
  result["record"] = RecordDict(RunMetadataJson(SweepRecord(sweep.Settings())));
  return result;
}

}  // namespace swaylab::python
