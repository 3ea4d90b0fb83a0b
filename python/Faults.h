/// \brief swaylab.FaultError: a run ended by a floating-point fault, with its message, its step
/// and what the run gave until then.
#pragma once

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>

namespace swaylab::python {

namespace py = pybind11;

/// Makes the exception class in the module.
void AddFaultError(py::module_& module);

/// Raises FaultError(message) with .message, .step and .result (the dict the call would
/// have returned, holding the rows until the fault).
[[noreturn]] void RaiseFault(const std::string& message, std::int64_t step, py::dict result);

}  // namespace swaylab::python
