/// \brief The module's keyword arguments read into the tools' texts and options, with the tools'
/// rules: a bad one raises ValueError or TypeError naming the argument.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <string>

#include "ode/Engine.h"
#include "sim/PhaseSection.h"
#include "sim/RunParameters.h"

namespace swaylab::python {

namespace py = pybind11;

/// What section() and sweep() share: the ten texts and the run's options.
struct TRunArguments {
  TFieldTexts Texts = DefaultFieldTexts();  // the defaults where not given
  std::array<bool, kParameterFieldCount> Given{};
  bool PerCrossing = false;
  TSectionKind Section = TSectionKind::Cosine;
  TEngineSettings Engine;
  bool Measures = false;
  int Threads = 1;      // every processor this process may use unless told
  py::object Progress;  // None, or a callable taking (done, total)
};

/// A sweep's own arguments beside them.
struct TSweepArguments : TRunArguments {
  TParameterField Varied = TParameterField::ForceAmplitude;
  std::string Start, Stop;
  int Count = 0;
};

/// A plane's second axis beside a sweep's arguments (the first axis).
struct TPlaneArguments : TSweepArguments {
  TParameterField Varied2 = TParameterField::DriveFrequency;
  std::string Start2, Stop2;
  int Count2 = 0;
  bool Continuation = false;
};

/// Reads section()'s keywords; an unknown one is a TypeError.
TRunArguments ReadSectionArguments(const py::kwargs& kwargs);
/// Reads sweep()'s keywords.
TSweepArguments ReadSweepArguments(const py::kwargs& kwargs);
/// Reads plane()'s keywords.
TPlaneArguments ReadPlaneArguments(const py::kwargs& kwargs);

/// A parameter's text as the tools take it: a text as given, an integer in decimal, a float
/// as Python writes it (the shortest text that reads back as the same float).
std::string ParameterText(const std::string& name, const py::handle& value);

/// A text of a field that does not convert, as a ValueError naming its argument:
/// "amplitude: '1.15x' is not a valid floating point value".
[[noreturn]] void RaiseFieldError(const EFieldError& error);

}  // namespace swaylab::python
