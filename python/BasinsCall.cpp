/*
 * Runs a basin computation for a Python call and returns its results as a dict. The keywords are
 * read in one pass into numeric settings and texts; the parameter texts are then converted and the
 * settings checked before any work starts. ComputeBasin runs under a TWatch, which supplies its
 * stop token and is given the progress through a shared counter. Only when the watch has not
 * raised are the coordinates, labels, attractors and record built, from the same settings and
 * basin.
 */
#include <pybind11/numpy.h>

#include <atomic>

#include "Arguments.h"
#include "Calls.h"
#include "Watch.h"
#include "basins/BasinComputation.h"
#include "basins/BasinRecord.h"
#include "runtime/Processors.h"

namespace swaylab::python {
namespace {

std::string TypeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

// Callers must pass a limit that fits an int, because the checked number is narrowed to one.
int WholeNumber(const char* name, const py::handle& value, long long most) {
  if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
    throw py::type_error(std::string(name) + " takes an int, not " + TypeName(value));
  const long long number = value.cast<long long>();
  if (number < 1 || number > most)
    throw py::value_error(std::string(name) + " must be a whole number from 1 to " +
                          std::to_string(most) + ", not " + std::to_string(number));
  return static_cast<int>(number);
}

/// A range's bounds, and their texts for the record as the tool takes them (ParameterText's).
void ReadRange(const char* name, const py::handle& value, double& low, double& high,
               std::string& lowText, std::string& highText) {
  // The cast succeeds only for a sequence of two values that convert to double, which is what
  // makes the indexing further down valid.
  try {
    const auto pair = value.cast<std::pair<double, double>>();
    low = pair.first;
    high = pair.second;
  } catch (const py::cast_error&) {
    throw py::type_error(std::string(name) + " takes two numbers (low, high), not " +
                         TypeName(value));
  }
  const auto bounds = py::reinterpret_borrow<py::sequence>(value);
  // The texts come from the Python objects, not from the doubles, so (0, 1.5) is recorded as "0"
  // and "1.5".
  lowText = ParameterText(name, bounds[0]);
  highText = ParameterText(name, bounds[1]);
}

}  // namespace

py::dict Basins(const py::kwargs& kwargs) {
  TBasinSettings settings;
  TFieldTexts texts = DefaultFieldTexts();
  // Starting from the default bounds gives the record a text for a range that the call leaves out.
  TBasinRangeTexts ranges{BasinBoundText(settings.ThetaLow), BasinBoundText(settings.ThetaHigh),
                          BasinBoundText(settings.OmegaLow), BasinBoundText(settings.OmegaHigh)};
  int threads = UsableProcessorCount();
  py::object progress = py::none();
  // Keywords are handled in the order of the call, so of two bad ones the first written is
  // reported.
  for (const auto& [key, value] : kwargs) {
    const std::string name = py::str(key);
    bool parameter = false;
    for (const TParameterField field : kBasinFields)
      if (name == ParameterName(field)) {
        texts[static_cast<std::size_t>(field)] = ParameterText(name, value);
        parameter = true;
      }
    if (parameter || value.is_none()) continue;
    if (name == "grid")
      settings.Cells = WholeNumber("grid", value, kMostBasinCells);
    else if (name == "theta_range")
      ReadRange("theta_range", value, settings.ThetaLow, settings.ThetaHigh, ranges.ThetaLow,
                ranges.ThetaHigh);
    else if (name == "omega_range")
      ReadRange("omega_range", value, settings.OmegaLow, settings.OmegaHigh, ranges.OmegaLow,
                ranges.OmegaHigh);
    else if (name == "max_periods")
      settings.MaxPeriods = WholeNumber("max_periods", value, 100'000'000);
    else if (name == "steps_per_period")
      settings.StepsPerPeriod = WholeNumber("steps_per_period", value, kMaxStepsPerPeriod);
    else if (name == "threads")
      threads = WholeNumber("threads", value, 1024);
    else if (name == "progress") {
      // Checked before the computation, so a wrong object fails at once and not at the first
      // progress report.
      if (!PyCallable_Check(value.ptr()))
        throw py::type_error("progress takes a callable (done, total), not " + TypeName(value));
      progress = py::reinterpret_borrow<py::object>(value);
    } else
      throw py::type_error("basins() got an unexpected keyword argument '" + name + "'");
  }
  try {
    // Conversion waits until the loop has ended, because ReadRunParameters takes all the texts
    // together.
    settings.Parameters = ReadRunParameters(texts);
    CheckBasinSettings(settings);
  } catch (const EFieldError& error) {
    // A field error knows which parameter failed, so its message can name the keyword; the other
    // errors pass on their text alone.
    RaiseFieldError(error);
  } catch (const ERuntimeError& error) {
    throw py::value_error(error.what());
  }
  TWatch watch(progress);
  // Widened before the multiplication: 50,000 cells a side would make 2,500,000,000, more than a
  // 32-bit int holds.
  const std::int64_t count = static_cast<std::int64_t>(settings.Cells) * settings.Cells;
  // Atomic because the progress callback stores it while the other lambda may read it from another
  // thread. Both lambdas capture by reference, so these locals must outlive the run.
  std::atomic<std::int64_t> done{0};
  TBasin basin;
  watch.RunOnWorker(
      [&] {
        basin = ComputeBasin(settings, threads,
                             {watch.StopToken(), [&](std::int64_t now) { done = now; }, nullptr});
      },
      [&] { return std::pair<std::int64_t, std::int64_t>(done.load(), count); });
  watch.RaiseIfStopped();
  // Reports the full count once at the end, then checks again, so that a stop at this last look
  // also prevents a result.
  watch.LookNow(count, count);
  watch.RaiseIfStopped();

  // The labels CSV's columns (row-major, theta0 fastest), and the labels as an image.
  std::vector<double> theta0, omega0;
  for (int j = 0; j < settings.Cells; ++j)
    for (int i = 0; i < settings.Cells; ++i) {
      // Cell (i, j) lands at index j * Cells + i: with 3 cells a side, i = 1 and j = 2 give 7.
      // Swapping the loops would pair the labels with the wrong starts.
      theta0.push_back(StartTheta(settings, i));
      omega0.push_back(StartOmega(settings, j));
    }
  py::dict result;
  // Given no base object, py::array_t copies the data, so the arrays outlive these local vectors.
  result["theta0"] = py::array_t<double>(static_cast<py::ssize_t>(theta0.size()), theta0.data());
  result["omega0"] = py::array_t<double>(static_cast<py::ssize_t>(omega0.size()), omega0.data());
  py::array_t<std::int16_t> labels(static_cast<py::ssize_t>(basin.Labels.size()),
                                   basin.Labels.data());
  result["label"] = labels;
  // Row j holds one omega0 and column i one theta0. NumPy's reshape gives a view here, so "label"
  // and "labels" share memory and a write to one shows in the other.
  result["labels"] = labels.attr("reshape")(settings.Cells, settings.Cells);
  py::list attractors;
  for (const TBasinAttractor& a : basin.Attractors)
    attractors.append(py::dict(py::arg("label") = a.Label, py::arg("period") = a.Orbit.Period,
                               py::arg("rotation") = a.Orbit.Rotation(),
                               py::arg("starts") = a.Starts, py::arg("share") = basin.Share(a)));
  result["attractors"] = attractors;
  result["unresolved"] = basin.Unresolved;
  result["periods"] = basin.Periods;
  // The record takes the parameters and ranges as texts rather than converted numbers, adds the
  // basin's diagnosis, and passes through JSON before it becomes a dict.
  result["record"] =
      RecordDict(RunMetadataJson(BasinRecord(texts, ranges, basin, DiagnoseBasin(basin))));
  return result;
}

}  // namespace swaylab::python
