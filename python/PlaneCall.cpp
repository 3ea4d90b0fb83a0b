/*
 * Runs a plane of parameter pairs and returns one measured entry per point. The arguments are read
 * and checked under the GIL, so a bad one raises before a thread starts; DrainEngine then starts
 * the engine and feeds its results to TPlaneResults without the GIL. Only after the engine has
 * ended are the points walked in order and turned into columns, faults and the record.
 */
#include <pybind11/numpy.h>

#include <optional>
#include <vector>

#include "Arguments.h"
#include "Calls.h"
#include "Columns.h"
#include "EngineDrain.h"
#include "Watch.h"
#include "sweep/Plane.h"
#include "sweep/PlaneRecord.h"

namespace swaylab::python {
namespace {

/// The argument that a range error of an axis names ("" or "2" after it).
std::string BoundArgument(TSweepBound bound, const std::string& suffix) {
  switch (bound) {
    case TSweepBound::From:
      return "start" + suffix;
    case TSweepBound::To:
      return "stop" + suffix;
    case TSweepBound::Step:
      // A step error belongs to neither bound alone, so it goes on to name both, as in "start2,
      // stop2".
      break;
  }
  return "start" + suffix + ", stop" + suffix;
}

TCheckedPlane CheckedPlane(const TPlaneArguments& args) {
  try {
    return TCheckedPlane({.Across = {.Varied = args.Varied,
                                     .From = args.Start,
                                     .To = args.Stop,
                                     .Count = args.Count,
                                     .Texts = args.Texts,
                                     .PerCrossing = args.PerCrossing,
                                     .Section = args.Section,
                                     .Engine = args.Engine},
                          .Varied2 = args.Varied2,
                          .From2 = args.Start2,
                          .To2 = args.Stop2,
                          .Count2 = args.Count2,
                          .Continuation = args.Continuation});
  } catch (const ESecondAxisError& error) {
    // Only the suffix tells the axes apart: the same bound gives "stop2: ..." here and "stop: ..."
    // in the next handler.
    throw py::value_error(BoundArgument(error.Bound(), "2") + ": " + error.what());
  } catch (const ESweepBoundError& error) {
    throw py::value_error(BoundArgument(error.Bound(), "") + ": " + error.what());
  } catch (const EPlaneError& error) {
    throw py::value_error(error.what());
  } catch (const EFieldError& error) {
    RaiseFieldError(error);
  }
}

}  // namespace

py::dict Plane(const py::kwargs& kwargs) {
  const TPlaneArguments args = ReadPlaneArguments(kwargs);
  const TCheckedPlane plane = CheckedPlane(args);
  TWatch watch(args.Progress);
  TSweepProgress progress;
  TPlaneResults results(plane);
  // The lambdas capture locals by reference, which holds because the engine's threads have ended
  // when this returns.
  DrainEngine([&] { return StartPlaneEngine(plane, args.Threads, args.Engine, &progress); },
              plane.Points(), progress, watch,
              [&](TValueResult&& result) { results.Add(std::move(result)); });

  // The measures CSV's columns, the first axis fastest.
  TMeasureColumns measures;
  measures.Sweep = true;
  std::vector<double> values2;
  py::list faults;
  for (std::size_t p = 0; p < plane.Points(); ++p) {
    // With a count of 300, point 301 gives i = 1 and j = 1.
    const int i = static_cast<int>(p % static_cast<std::size_t>(plane.Count()));
    const int j = static_cast<int>(p / static_cast<std::size_t>(plane.Count()));
    // Dereferenced unchecked: a stop has already thrown out of DrainEngine, so a result is
    // expected for each point.
    const TPlanePoint& point = *results.Point(p);
    measures.Value.push_back(ValueOfText(plane.Text(i)));
    values2.push_back(ValueOfText(plane.Text2(j)));
    measures.Measures.push_back(point.Measures);
    if (!point.Fault.empty())
      faults.append(py::dict(py::arg("value") = measures.Value.back(),
                             py::arg("value2") = values2.back(), py::arg("step") = point.FaultStep,
                             py::arg("message") = point.Fault));
  }
  py::dict columns = MeasureArrays(measures);
  py::dict result;
  // A dict keeps insertion order, so value and value2 go in first and the loop then copies the
  // other columns behind them.
  result["value"] = columns["value"];
  result["value2"] = py::array_t<double>(static_cast<py::ssize_t>(values2.size()), values2.data());
  for (const auto& [name, column] : columns)
    if (std::string(py::str(name)) != "value") result[name] = column;
  result["faults"] = faults;
  result["record"] = RecordDict(RunMetadataJson(PlaneRecord(plane.Settings(), {})));
  return result;
}

}  // namespace swaylab::python
