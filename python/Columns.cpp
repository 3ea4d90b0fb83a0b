/*
 * Turns rows and measures gathered in C++ vectors into dicts of numpy arrays. Add touches no
 * Python object, so rows can be gathered without the GIL; the two array builders need it. Both
 * builders take their keys by position from a CSV header, so the order of their assignments must
 * follow that header.
 */
#include "Columns.h"

#include <pybind11/numpy.h>

#include <charconv>
#include <cmath>

#include "runtime/NumberText.h"
#include "sim/SectionRows.h"

namespace swaylab::python {
namespace {

/// The names of a CSV header line, in order.
std::vector<std::string> HeaderNames(const std::string& header) {
  // Starts with one empty name for the letters to fill, so "a,b\n" gives a and b, and an empty
  // header gives one empty name.
  std::vector<std::string> names(1);
  for (const char c : header)
    if (c == ',')
      names.emplace_back();
    else if (c != '\n')
      names.back() += c;
  return names;
}

template <class T>
py::array_t<T> Array(const std::vector<T>& values) {
  // With no base object given, numpy copies the data, so the array outlives the vector.
  return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

}  // namespace

void TRowColumns::Add(const TSectionStep& step) {
  // The vectors grow together, which keeps the columns equally long; Value is left to the caller.
  Step.push_back(step.StepIndex);
  Time.push_back(step.SectionTime);
  Theta.push_back(step.Theta);
  Omega.push_back(step.Omega);
  ThetaPlot.push_back(step.ThetaPlot);
  PixelX.push_back(step.PixelX);
  PixelY.push_back(step.PixelY);
}

double ValueOfText(const std::string& valueText) {
  const std::string text = WithDecimalPoint(valueText);
  // from_chars leaves value alone when the text is no number or out of range, so NaN comes back
  // then.
  double value = std::nan("");
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

py::dict RowArrays(const TRowColumns& rows) {
  const std::vector<std::string> names = HeaderNames(SectionCsvHeader());
  py::dict arrays;
  if (rows.Sweep) arrays["value"] = Array(rows.Value);
  std::size_t i = 0;
  arrays[names.at(i++).c_str()] = Array(rows.Step);
  for (const auto* column : {&rows.Time, &rows.Theta, &rows.Omega, &rows.ThetaPlot})
    arrays[names.at(i++).c_str()] = Array(*column);
  arrays[names.at(i++).c_str()] = Array(rows.PixelX);
  arrays[names.at(i++).c_str()] = Array(rows.PixelY);
  return arrays;
}

py::dict MeasureArrays(const TMeasureColumns& columns) {
  const std::vector<std::string> names = HeaderNames(MeasuresCsvHeader());
  const std::vector<TRunMeasures>& m = columns.Measures;
  std::vector<double> numbers[4], rotation, measuredPeriods;
  std::vector<std::int32_t> period;
  py::list verdicts;
  for (const TRunMeasures& one : m) {
    numbers[0].push_back(one.Lambda1);
    numbers[1].push_back(one.Lambda1Error);
    numbers[2].push_back(one.Lambda2);
    numbers[3].push_back(one.SumCheck);
    period.push_back(one.Period);
    rotation.push_back(one.Rotation);
    verdicts.append(py::str(std::string(VerdictName(one.Verdict))));
    measuredPeriods.push_back(one.MeasuredPeriods);
  }
  py::dict arrays;
  if (columns.Sweep) arrays["value"] = Array(columns.Value);
  for (int i = 0; i < 4; ++i) arrays[names.at(i).c_str()] = Array(numbers[i]);
  arrays[names.at(4).c_str()] = Array(period);
  arrays[names.at(5).c_str()] = Array(rotation);
  // The dtype U keeps this a column of strings even when the list is empty.
  arrays[names.at(6).c_str()] = py::module_::import("numpy").attr("array")(verdicts, "U");
  arrays[names.at(7).c_str()] = Array(measuredPeriods);
  return arrays;
}

}  // namespace swaylab::python
