/*
 * Keeps one Python exception class for the module, made at import and used for each fault raised.
 * AddFaultError must run before RaiseFault, since the holder is an empty object until then.
 */
#include "Faults.h"

namespace swaylab::python {
namespace {

py::object& FaultErrorType() {
  static py::object* type = nullptr;  // lives as long as the interpreter: never freed
  if (type == nullptr) type = new py::object();
  return *type;
}

}  // namespace

void AddFaultError(py::module_& module) {
  // The call returns a new reference, which reinterpret_steal takes over without counting it
  // again.
  FaultErrorType() = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
      "swaylab.FaultError",
      "A floating-point fault ended the run. Attributes: message (the fault, as the tools "
      "write it), step (the step in which it came, counted from 0) and result (the dict the "
      "call returns, with the rows, measures and record until the fault).",
      PyExc_RuntimeError, nullptr));
  module.attr("FaultError") = FaultErrorType();
}

void RaiseFault(const std::string& message, std::int64_t step, py::dict result) {
  py::object error = FaultErrorType()(message);
  error.attr("message") = message;
  error.attr("step") = step;
  error.attr("result") = std::move(result);
  // error_already_set picks up the pending Python error, so that has to be set first.
  PyErr_SetObject(FaultErrorType().ptr(), error.ptr());
  throw py::error_already_set();
}

}  // namespace swaylab::python
