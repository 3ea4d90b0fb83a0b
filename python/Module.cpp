// The Python module swaylab. Its functions take keywords only, with the tools' option names.
#include <pybind11/pybind11.h>

#include "Calls.h"
#include "Faults.h"
#include "runtime/ProgramVersion.h"

namespace py = pybind11;

namespace {

constexpr const char* kParameters = R"(
The parameters, each a number or the text the tools take (floats are written as Python
writes them, the shortest text that reads back as the same float):
  theta0=1          starting angle, rad
  omega0=1          starting angular velocity, rad/s
  frequency=0.6666666  drive frequency, rad/s
  position=0        section position within the drive period, rad (0 to 6.28)
  quality=2.00      quality factor (1/damping)
  amplitude=1.15    drive amplitude
  steps=20000000    total steps of 0.0001 s (the run makes steps + 1)
  skip=2000         first steps left out of the section
  pixel=1           pixel dimension (half side of a drawn square)
  scale=1           vertical axis scale
Options:
  engine='map'      'map' (the classic numbers, x87) or 'ode' (the equation, RK4)
  steps_per_period=600  the equation's steps per drive period, 16 to 1000000 (engine='ode')
  section='cosine'  'cosine' or 'phase' (the map only)
  per_crossing=False  one row per crossing: the middle of each run of section steps (map only)
  measures=False    also return 'measures': Lyapunov exponents (1/s), period (drive periods),
                    rotation (turns per drive period), verdict and measured_periods (the
                    drive periods measured; a verdict wants some hundreds, see the README)
  threads           worker threads (default: every processor this process may use)
  progress          a callable progress(done, total), called from the calling thread
                    (works with tqdm: lambda done, total: bar.update(done - bar.n))

The columns (numpy arrays): step (index from 0), time (the section clock, s), theta (rad,
never wrapped), omega (rad/s), theta_plot (theta reduced to one turn, rad), pixel_x and
pixel_y (the point in the window); 'record' is the JSON record of swaylab's tools as a dict,
with the command that makes the same rows.

The engine runs without the GIL. Ctrl+C stops it within half a second and raises
KeyboardInterrupt (the rows are dropped). Bad arguments raise ValueError or TypeError naming
the argument.)";

}  // namespace

// Runs at import. The functions take a bare kwargs, so pybind11 refuses positional arguments with
// a TypeError but passes keywords of whatever name on for the function to judge. No call guard
// releases the GIL here: section, sweep and plane build Python objects and release it themselves
// around the run.
PYBIND11_MODULE(swaylab, module) {
  module.doc() =
      "Swaylab's driven damped pendulum: Poincare sections and parameter sweeps as numpy "
      "arrays, the same bits as swaylab-section and swaylab-sweep write.";
  module.attr("__version__") = swaylab::ProgramVersion();
  // Until this has run the exception holder is empty, so it belongs at import, ahead of a call
  // that could raise a fault.
  swaylab::python::AddFaultError(module);
  // The joined docstring is a temporary that lives to the end of the statement; that is enough,
  // because pybind11 copies the text. The same holds for sweep.
  module.def("section", &swaylab::python::Section,
             (std::string("One run's Poincare section, the rows of swaylab-section.\n"
                          "A floating-point fault raises swaylab.FaultError, whose .result holds "
                          "the rows until the fault and .step its step.\n") +
              kParameters)
                 .c_str());
  // The signature is written into the docstring because pybind11 can only show **kwargs for a
  // function of this form. The rows of the values lie end to end in the same columns, so 'value'
  // is what tells one run's rows from the next one's.
  module.def(
      "sweep", &swaylab::python::Sweep,
      (std::string("sweep(vary, start, stop, count, **parameters) -> dict\n\n"
                   "One run for each of `count` values of the parameter `vary` from `start` to "
                   "`stop` in equal steps, the rows of swaylab-sweep: the column 'value' (the "
                   "varied parameter) before the section's. With measures=True, 'measures' holds "
                   "one row per value. A value whose run faults keeps its rows until the fault "
                   "and the sweep goes on, as the tool's does: 'faults' lists each such value "
                   "(value, text, step, message), its step the one section() of that value "
                   "raises with (-1 for a fault before the first step).\n") +
       kParameters)
          .c_str());
  // The point in column i and row j is entry j * count + i: with count=4 and count2=3 there are 12
  // entries, and entry 6 is column 2 of row 1, both counted from 0. This is why reshaping to
  // (count2, count) puts the first axis across.
  module.def(
      "plane", &swaylab::python::Plane,
      "plane(vary, start, stop, count, vary2, start2, stop2, count2, **parameters) -> dict\n\n"
      "A parameter plane: one run for each pair of values of `vary` (across, fastest) and "
      "`vary2` (up), each measured, none keeping its rows. Returns the columns value, value2, "
      "lambda1, lambda1_error, lambda2 (1/s), sum_check, period (drive periods), rotation "
      "(turns per drive period), verdict and measured_periods, one entry per point with the "
      "first axis fastest (reshape to (count2, count) for a picture), 'faults' (value, value2, "
      "step, message: the step as sweep()'s faults) and 'record', the JSON record of "
      "swaylab-sweep --vary2 --metadata as a dict (its command without outputs). "
      "continuation=True starts each point from the state its neighbour hands on, as "
      "swaylab-sweep --continuation (the equation only). The other keywords are sweep()'s.");
  // The starts number grid squared, 40000 for the default grid=200; in the flat columns entry 201
  // is then the second theta0 of the second omega0 row.
  module.def("basins", &swaylab::python::Basins,
             "basins(**parameters) -> dict\n\n"
             "A basin of attraction on the equation's engine, the labels of swaylab-basins "
             "--labels: theta0 (rad), omega0 (rad/s) and label, one entry per start, row-major "
             "with theta0 fastest, as the CSV; 'labels' the same labels as a grid x grid array "
             "(row j: omega0 from low to high); 'attractors' (label, period in drive periods, "
             "rotation in turns per drive period, starts, share); 'unresolved' (starts that did "
             "not settle, label -1), 'periods' (drive periods run) and 'record', the JSON "
             "record of swaylab-basins --json as a dict (attractors and diagnostics "
             "included).\n\n"
             "Keywords: frequency, position, quality, amplitude (as section()), grid=200 (starts "
             "across and up), theta_range=(-pi, pi), omega_range=(-4, 4), max_periods=1000, "
             "steps_per_period=600, threads, progress(done, total) (starts done). Ctrl+C raises "
             "KeyboardInterrupt.");
}
