/// \brief Rows and measures gathered as columns, and handed to Python as numpy arrays under the
/// names of the tools' CSV columns.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/RunMeasures.h"
#include "sim/SectionStep.h"

namespace swaylab::python {

namespace py = pybind11;

/// The section rows of a run or a sweep; `Value` only for a sweep.
struct TRowColumns {
  bool Sweep = false;
  std::vector<double> Value;
  std::vector<std::int64_t> Step;
  std::vector<double> Time, Theta, Omega, ThetaPlot;
  std::vector<std::int32_t> PixelX, PixelY;

  void Add(const TSectionStep& step);
};

/// The measures of a run (one entry) or of each value of a sweep; `Value` only for a sweep.
struct TMeasureColumns {
  bool Sweep = false;
  std::vector<double> Value;
  std::vector<TRunMeasures> Measures;
};

/// A value's text as the number its CSV cell reads as.
double ValueOfText(const std::string& valueText);

/// The columns under the CSV header's names (value, when a sweep's, then step, time, ...).
py::dict RowArrays(const TRowColumns& rows);
/// The measures under the measures CSV's names (value, then lambda1, ..., verdict).
py::dict MeasureArrays(const TMeasureColumns& measures);

}  // namespace swaylab::python
