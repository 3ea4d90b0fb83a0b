/// \brief The module's functions: each reads its keywords, runs on worker threads with the
/// tools' code and returns the tools' columns as numpy arrays.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace swaylab::python {

namespace py = pybind11;

/// One run's section rows, as swaylab-section writes them.
py::dict Section(const py::kwargs& kwargs);
/// A sweep's rows, as swaylab-sweep writes them.
py::dict Sweep(const py::kwargs& kwargs);

/// A parameter plane: the measures of each point, as TPlaneResults::MeasuresCsv has them.
py::dict Plane(const py::kwargs& kwargs);
/// A basin of attraction: the labels of swaylab-basins --labels.
py::dict Basins(const py::kwargs& kwargs);

/// The JSON text of a record as a Python dict.
py::object RecordDict(const std::string& json);

}  // namespace swaylab::python
