/*
 * Turns Python keyword arguments into the argument structs for section, sweep and plane. TKeywords
 * holds a copy of the keywords; Take removes each one as it is read, so whatever remains when
 * CheckNoneLeft runs is unknown. A call with axes takes their keywords first, then the shared run
 * arguments, then checks for leftovers, and only then validates the axes, which need to know which
 * parameters were given. The checks here raise TypeError for a wrong type or a missing or unknown
 * keyword, and ValueError for a wrong value.
 */
#include "Arguments.h"

#include <algorithm>
#include <optional>

#include "ode/Engine.h"
#include "runtime/Processors.h"

namespace swaylab::python {
namespace {

/// The most threads a call runs, as swaylab-sweep allows.
constexpr int kMostThreads = 1024;

// Gives the bare class name for messages, such as "list", without its module.
std::string TypeName(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

/// The keywords still to read; whatever is left at the end was not an argument.
class TKeywords {
 public:
  // Copies the entries into a dict of its own, so that Take can delete them without touching the
  // caller's kwargs.
  TKeywords(const py::kwargs& kwargs, std::string function) : function_(std::move(function)) {
    for (const auto& [key, value] : kwargs) left_[key] = value;
  }
  /// The value of `name`, or nothing when it is absent or None.
  std::optional<py::object> Take(const char* name) {
    if (!left_.contains(name)) return std::nullopt;
    // The object takes its own reference before the entry is deleted. None is deleted too, so a
    // keyword passed as None counts as known but not given.
    py::object value = left_[name];
    PyDict_DelItemString(left_.ptr(), name);
    if (value.is_none()) return std::nullopt;
    return value;
  }
  void CheckNoneLeft() const {
    // The loop throws on its first turn, so it names one leftover keyword and passes only when the
    // dict is empty.
    for (const auto& [key, value] : left_)
      throw py::type_error(function_ + "() got an unexpected keyword argument '" +
                           std::string(py::str(key)) + "'");
  }

 private:
  std::string function_;
  py::dict left_;
};

}  // namespace

std::string ParameterText(const std::string& name, const py::handle& value) {
  // Python's bool is a subclass of int, so it must be refused before the integer test, or True
  // would pass as a number.
  if (py::isinstance<py::bool_>(value))
    throw py::type_error(name + " takes a number or a text, not bool");
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  // Integers are tested before floats because an int has __float__ as well: 3 must give "3", not
  // "3.0". The __index__ test also lets in integer types other than int, such as NumPy's.
  if (py::isinstance<py::int_>(value) || py::hasattr(value, "__index__"))
    return py::str(py::int_(py::reinterpret_borrow<py::object>(value)));
  if (py::isinstance<py::float_>(value) || py::hasattr(value, "__float__"))
    return py::repr(py::float_(py::reinterpret_borrow<py::object>(value)));
  throw py::type_error(name + " takes a number or a text, not " + TypeName(value));
}

namespace {

bool Flag(const std::string& name, const py::object& value) {
  // Takes a real bool only: 0, 1 and other values that Python could read as true or false raise
  // TypeError.
  if (!py::isinstance<py::bool_>(value))
    throw py::type_error(name + " takes True or False, not " + TypeName(value));
  return value.cast<bool>();
}

std::string Text(const std::string& name, const py::object& value) {
  if (!py::isinstance<py::str>(value))
    throw py::type_error(name + " takes a text, not " + TypeName(value));
  return value.cast<std::string>();
}

/// A whole number from 1 to `most`, as swaylab-sweep's --count and --threads.
int WholeNumber(const std::string& name, const py::object& value, int most,
                const std::string& rule) {
  // Unlike ParameterText, this takes no other type with __index__, only int itself; bool is
  // refused by name because it would pass as one.
  if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value))
    throw py::type_error(name + " takes an int, not " + TypeName(value));
  // Read as long long and narrowed after the range check, so 3,000,000,000 is refused rather than
  // wrapped into an int.
  const long long number = value.cast<long long>();
  if (number < 1 || number > most)
    throw py::value_error(name + " must be " + rule + ", not " + std::to_string(number));
  return static_cast<int>(number);
}

/// The arguments both functions take, in the order the tools check them.
void ReadRunArguments(TKeywords& keywords, TRunArguments& args) {
  // Given marks only parameters with a value other than None; the rest keep their default text.
  // TAxisKeywords::Read relies on these marks.
  for (const auto& info : kParameterFields) {
    const std::string name(info.Name);
    if (const auto value = keywords.Take(name.c_str())) {
      args.Texts[static_cast<std::size_t>(info.Field)] = ParameterText(name, *value);
      args.Given[static_cast<std::size_t>(info.Field)] = true;
    }
  }
  const auto perCrossing = keywords.Take("per_crossing");
  if (perCrossing) args.PerCrossing = Flag("per_crossing", *perCrossing);
  // Kept as an optional, because the engine check below must tell a section given as 'cosine' from
  // the same value left as the default.
  const auto section = keywords.Take("section");
  if (section) {
    const std::string kind = Text("section", *section);
    if (kind == "cosine")
      args.Section = TSectionKind::Cosine;
    else if (kind == "phase")
      args.Section = TSectionKind::Phase;
    else
      throw py::value_error("section takes 'cosine' or 'phase', not '" + kind + "'");
  }
  // The engine has to be read before steps_per_period, whose check depends on it.
  if (const auto engine = keywords.Take("engine")) {
    const std::string name = Text("engine", *engine);
    const auto named = EngineNamed(name);
    if (!named) throw py::value_error("engine takes 'map' or 'ode', not '" + name + "'");
    args.Engine.Engine = *named;
  }
  if (const auto steps = keywords.Take("steps_per_period")) {
    if (args.Engine.Engine == TEngine::Map)
      throw py::value_error("steps_per_period applies to engine='ode' only");
    // The value goes through text like the run parameters, so StepsPerPeriodOf applies its own
    // rules. Its EEngineError becomes a ValueError naming the keyword, while a TypeError from
    // ParameterText passes through unchanged.
    try {
      args.Engine.StepsPerPeriod = StepsPerPeriodOf(ParameterText("steps_per_period", *steps));
    } catch (const EEngineError& error) {
      throw py::value_error(std::string("steps_per_period: ") + error.what());
    }
  }
  // per_crossing counts here only when True, section whenever given: with engine='ode',
  // per_crossing=False passes but section='cosine' is refused.
  if (args.Engine.Engine == TEngine::Ode)
    for (const auto& [given, name] :
         {std::pair{args.PerCrossing, "per_crossing"}, std::pair{section.has_value(), "section"}})
      if (given)
        throw py::value_error(std::string(name) +
                              " does not apply to engine='ode': the equation gives one row per "
                              "drive period at the exact phase");
  if (const auto measures = keywords.Take("measures")) args.Measures = Flag("measures", *measures);
  // The default is capped at the limit the keyword has, so 2,000 usable processors give 1,024
  // threads.
  args.Threads = std::min(UsableProcessorCount(), kMostThreads);
  if (const auto threads = keywords.Take("threads"))
    args.Threads = WholeNumber("threads", *threads, kMostThreads,
                               "a whole number from 1 to " + std::to_string(kMostThreads));
  // A default-constructed py::object holds a null pointer, not None, so None is set explicitly.
  args.Progress = py::none();
  if (const auto progress = keywords.Take("progress")) {
    if (!PyCallable_Check(progress->ptr()))
      throw py::type_error("progress takes a callable (done, total), not " + TypeName(*progress));
    args.Progress = *progress;
  }
}

}  // namespace

TRunArguments ReadSectionArguments(const py::kwargs& kwargs) {
  TKeywords keywords(kwargs, "section");
  TRunArguments args;
  ReadRunArguments(keywords, args);
  keywords.CheckNoneLeft();
  return args;
}

namespace {

/// The parameter that an axis varies.
TParameterField VariedField(const char* argument, const py::object& vary) {
  const std::string name = Text(argument, vary);
  // The name must match an entry of kParameterFields exactly, case included.
  const auto info = std::find_if(kParameterFields.begin(), kParameterFields.end(),
                                 [&](const auto& field) { return field.Name == name; });
  if (info == kParameterFields.end())
    throw py::value_error(std::string(argument) + ": '" + name + "' is not a parameter to vary");
  return info->Field;
}

/// An axis: its parameter, range and count, under the names vary, start, stop and count with
/// `suffix` ("" or "2").
struct TAxisKeywords {
  std::optional<py::object> Vary, Start, Stop, Count;
  std::string Suffix;

  // Takes the four keywords without judging them, so that CheckNoneLeft does not find them; Read
  // judges them later. With suffix "2" the names are vary2, start2, stop2 and count2.
  TAxisKeywords(TKeywords& keywords, const std::string& suffix) : Suffix(suffix) {
    Vary = keywords.Take(("vary" + suffix).c_str());
    Start = keywords.Take(("start" + suffix).c_str());
    Stop = keywords.Take(("stop" + suffix).c_str());
    Count = keywords.Take(("count" + suffix).c_str());
  }
  void Read(const std::string& function, const std::array<bool, kParameterFieldCount>& given,
            TParameterField& varied, std::string& start, std::string& stop, int& count) const {
    const std::string vary = "vary" + Suffix, from = "start" + Suffix, to = "stop" + Suffix,
                      number = "count" + Suffix;
    if (!Vary) throw py::type_error(function + "() needs " + vary + ", the parameter to vary");
    varied = VariedField(vary.c_str(), *Vary);
    if (!Start || !Stop)
      throw py::type_error(function + "() needs " + from + " and " + to + ", the range");
    // The bounds leave as texts: nothing here converts them to numbers or compares them.
    start = ParameterText(from, *Start);
    stop = ParameterText(to, *Stop);
    if (!Count) throw py::type_error(function + "() needs " + number + ", the number of values");
    count = WholeNumber(number, *Count, 999'999'999, "a whole number of at least 1");
    // A parameter cannot be both fixed and varied. One passed as None was not marked as given, so
    // it may still vary.
    if (given[static_cast<std::size_t>(varied)])
      throw py::value_error(std::string(ParameterName(varied)) + " is the parameter that varies");
  }
};

}  // namespace

TSweepArguments ReadSweepArguments(const py::kwargs& kwargs) {
  TKeywords keywords(kwargs, "sweep");
  TSweepArguments args;
  const TAxisKeywords axis(keywords, "");
  ReadRunArguments(keywords, args);
  keywords.CheckNoneLeft();
  // Coming after the leftover check, this reports a missing vary or a bad count only once every
  // keyword is known.
  axis.Read("sweep", args.Given, args.Varied, args.Start, args.Stop, args.Count);
  return args;
}

TPlaneArguments ReadPlaneArguments(const py::kwargs& kwargs) {
  TKeywords keywords(kwargs, "plane");
  TPlaneArguments args;
  const TAxisKeywords axis(keywords, ""), axis2(keywords, "2");
  ReadRunArguments(keywords, args);
  // Must be taken before the leftover check, or CheckNoneLeft would refuse it as unexpected.
  if (const auto continuation = keywords.Take("continuation"))
    args.Continuation = Flag("continuation", *continuation);
  keywords.CheckNoneLeft();
  axis.Read("plane", args.Given, args.Varied, args.Start, args.Stop, args.Count);
  axis2.Read("plane", args.Given, args.Varied2, args.Start2, args.Stop2, args.Count2);
  return args;
}

void RaiseFieldError(const EFieldError& error) {
  throw py::value_error(std::string(ParameterName(error.Field())) + ": " + error.what());
}

}  // namespace swaylab::python
