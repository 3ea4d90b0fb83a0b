/*
 * Turns swaylab-sweep's command line into checked options, and those options into the settings of
 * a sweep or a plane. ParseSweepOptions parses against the tool's description, fills the options
 * step by step and returns the message of the first problem it meets; its last step,
 * ReadSecondAxis, relies on everything filled before it. The two settings functions are for
 * options that parsed without a problem and without a request for help. The ranges' texts are only
 * carried along here: whether they convert is found out when TCheckedSweep or TCheckedPlane is
 * built from the settings.
 */
#include "SweepOptions.h"

#include <algorithm>

#include "cmdline/EngineOptions.h"

#include "runtime/NumberText.h"
#include "runtime/Processors.h"

namespace swaylab {
namespace {

/// A whole positive number, or nothing.
std::optional<int> PositiveCount(const std::string& text) {
  // At most 9 digits means at most 999999999, which fits an int, so stoi cannot throw for an
  // overflow. Digits only also refuses signs, spaces and fractions: "+5" and "1.5" give nothing,
  // while "007" is 7.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const int value = std::stoi(text);
  // Zero passes the digit test, as "0" or "000", and is refused here.
  if (value < 1) return std::nullopt;
  return value;
}

/// The second axis of a plane, and the options a plane does not take.
std::optional<std::string> ReadSecondAxis(const TParsedCommandLine& command, TSweepOptions& o) {
  const auto vary = command.Option("--vary2"), from = command.Option("--from2"),
             to = command.Option("--to2"), countText = command.Option("--count2");
  if (!vary) {
    // Without --vary2 there is no plane, so the options that only a plane uses are refused instead
    // of being silently ignored. A plain sweep leaves here with Varied2 null, which is how the
    // tool tells the two apart.
    if (command.Flag("--continuation"))
      return "--continuation applies to a plane only: give --vary2 NAME too";
    for (const char* option : {"--from2", "--to2", "--count2"})
      if (command.Option(option))
        return std::string(option) + " belongs to a second axis: give --vary2 NAME too";
    return std::nullopt;
  }
  // The lookup takes an option's spelling, so the name "frequency" is looked up as "--frequency".
  o.Varied2 = FindParameterOption("--" + *vary);
  if (o.Varied2 == nullptr) return "--vary2: '" + *vary + "' is not a parameter to vary";
  // Varied must be set by now: the caller has already refused a missing or unknown --vary. The
  // comparison is of pointers to the parameters' descriptions, not of names.
  if (o.Varied2 == o.Varied)
    return "--vary and --vary2 both name " + *vary + ": choose two different parameters";
  if (!from || !to) return "the second axis needs --from2 A and --to2 B";
  o.From2 = AcceptPoint(*from);
  o.To2 = AcceptPoint(*to);
  if (!countText) return "how many values on the second axis? (--count2 K)";
  // This bounds the second count alone. The size of the whole grid is judged when TCheckedPlane is
  // built, whose EPlaneError the tool reports for --count and --count2 together.
  const auto count = PositiveCount(*countText);
  if (!count) return "--count2 must be a whole number of at least 1, not '" + *countText + "'";
  o.Count2 = *count;
  // The fixed text would be replaced at every point, so "--vary2 frequency" together with
  // "--frequency 0.6" is a contradiction and is refused.
  if (command.Parameters[static_cast<std::size_t>(o.Varied2->Field)])
    return ParameterOption(o.Varied2->Field) + " is the parameter that varies (--vary2)";
  // A plane keeps no rows: memory grows with its points, never with the runs' length.
  if (o.OutputPath) return "--output: a plane writes no rows; give --measures, --png or --metadata";
  if (o.PerCrossing) return "--per-crossing: a plane writes no rows";
  // Giving the option is enough for the refusal, even as "--plot omega", which is what a sweep
  // does by default.
  if (command.Option("--plot")) return "--plot: a plane's picture has no vertical quantity";
  // The three paths were filled by ReadOutputOptions. With none of them the whole plane would be
  // computed and nothing kept.
  if (!o.MeasuresPath && !o.PicturePath && !o.MetadataPath)
    return "a plane writes only --measures, --png and --metadata: give at least one";
  o.Continuation = command.Flag("--continuation");
  // Engine holds the plane's default, the equation, unless the command line chose another, so this
  // refuses --continuation only beside an explicit choice of the map.
  if (o.Continuation && o.Engine.Engine != TEngine::Ode)
    return "--continuation hands on the equation's state at the drive's phase 0: the map's "
           "cannot be handed on exactly; leave out --engine map";
  return std::nullopt;
}

}  // namespace

const TToolDescription& SweepToolDescription() {
  // Both objects are static: they are built once, at the first call, and the returned reference
  // stays valid for the rest of the program.
  static const std::string about =
      "Runs the driven, damped pendulum once for each of K values of one parameter, from A\n"
      "to B in equal steps, and writes the section of every run as CSV, in the order of the\n"
      "values. NAME is one of theta0, omega0, frequency, position, quality, amplitude,\n"
      "steps, skip, pixel, scale. Decimal texts take \".\" as the decimal point, or the\n"
      "separator of your regional settings.";
  // The same description goes to ParseCommandLine and to the help answer. The limits in its texts,
  // such as 1 to 1024 threads and widths of 1 to 16, are written out by hand, so a change of
  // kMostThreads or kMaxGroupWidth must be made here too.
  static const TToolDescription tool = {
      kSweepToolName,
      "--vary NAME --from A --to B --count K [--vary2 NAME ...] [OPTION TEXT]...",
      about,
      "The other parameters, as in swaylab-section:",
      {{"--vary", "NAME", "the parameter to vary"},
       {"--from", "A", "its first value"},
       {"--to", "B", "its last value"},
       {"--count", "K", "the number of values"},
       {"--threads", "N",
        "run N values at once, 1 to 1024 (default: every processor\nthis process may use)"},
       {"--width", "K",
        "advance up to K values together on each thread, so that the\nsine unit overlaps their "
        "steps, 1 to 16 (default 16); 1 runs\neach value alone; the rows are the same"},
       kOutputOption.WithHelp(
           "write the rows to FILE instead of standard output (needed\nunder mpirun or srun)"),
       kPerCrossingOption.WithHelp("write one row per crossing of the section (the middle row\nof "
                                   "each run of consecutive section steps)"),
       kPngOption.WithHelp("also draw the bifurcation diagram (or the plane) into a PNG\npicture"),
       kPictureOption,
       kPngScaleOption,
       {"--plot", "theta", "put the reduced angle up in the diagram instead of omega"},
       kSectionOption.WithHelp("cosine (default) or phase, as in swaylab-section"),
       kMetadataOption,
       kMeasuresOption.WithHelp(
           "write each value's Lyapunov exponents, period and verdict\nto FILE as CSV; with --png "
           "the picture gets a strip of\nlambda1 under the diagram"),
       kEngineOption,
       kStepsPerPeriodOption,
       {"--vary2", "NAME",
        "a second parameter to vary: a plane of --count x --count2\npoints, which writes only "
        "--measures, --png and --metadata"},
       {"--from2", "A", "the second parameter's first value"},
       {"--to2", "B", "its last value"},
       {"--count2", "K", "the number of its values"},
       {"--continuation", "",
        "start each point of a plane from the state that its\nneighbour hands on (the equation "
        "only; see below)"}},
      "Columns: value (the varied parameter's text), then swaylab-section's: step, time (s),\n"
      "theta (rad, never wrapped), omega (rad/s), theta_plot (reduced to one turn),\n"
      "pixel_x, pixel_y.\n\n"
      "The measures (--measures FILE), one row per value: value, lambda1, lambda1_error and\n"
      "lambda2 (1/s), sum_check, period (in drive periods, 0 for none), rotation (turns per\n"
      "drive period), verdict (periodic, chaotic or undetermined), measured_periods (the\n"
      "drive periods measured after the skipped steps). A value whose text does not convert\n"
      "gets nan, period 0, undetermined and 0 periods. A verdict wants about 100 drive\n"
      "periods measured (9,500,000 steps of the map at the default frequency): over\n"
      "amplitudes 1 to 1.5, 56% of the values stay undetermined after 20 periods, 22% after\n"
      "50, 4% (two values beside a period doubling) after 100 and 200.\n\n"
      "Example, a bifurcation diagram of 400 amplitudes, one row per crossing of the section\n"
      "after the first 2,000,000 steps (about 2 MB of rows, a minute on two cores):\n"
      "swaylab-sweep --vary amplitude --from 1 --to 1.5 --count 400 --steps 6000000 --skip\n"
      "2000000 --per-crossing --png d.png > d.csv\n\n"
      "A plane (--vary2): one run per point of the grid, each from the same start, on the\n"
      "equation unless --engine map is given, measured and keeping no rows. --measures\n"
      "writes one row per point: value, value2 and the measures, the first parameter\n"
      "varying fastest. --png draws the plane: periods 1, 2, 4, 8 and the others in their\n"
      "own colours, darker when the pendulum turns forwards, paler when it turns\n"
      "backwards, chaos shaded by lambda1, undetermined points grey and faulted ones black.\n"
      "At most 4194304 points. Example, amplitude against frequency at quality 2:\n"
      "swaylab-sweep --vary amplitude --from 0.9 --to 1.5 --count 200 --vary2\n"
      "frequency --from2 0.5 --to2 0.8 --count2 150 --steps 20000000 --skip\n"
      "10000000 --png plane.png --measures plane.csv\n\n"
      "Continuation (--continuation): the points run in chains along the axis that does\n"
      "not vary the drive (the first axis unless only the first varies the frequency or\n"
      "the position), from its first value to its last. A chain's first point starts\n"
      "from the fixed start; each later one from the state (theta reduced to one turn,\n"
      "omega) at the drive's phase 0 that the point before it reached at the end of its\n"
      "last whole drive period; after a faulted point, from the fixed start again.\n\n"
      "Under mpirun (or srun) the values are shared among the processes, each with its own\n"
      "threads; the output is the same bytes as from one process.\n\n"
      "Exit status: 0 done; 1 a value whose run faulted (its rows until then stay, and the\n"
      "sweep goes on), or a file that cannot be written; 2 bad usage, or a fixed parameter\n"
      "whose text does not convert; 130 or 143 stopped by SIGINT or SIGTERM.\n"};
  return tool;
}

std::optional<std::string> ParseSweepOptions(int argc, const char* const* argv, TSweepOptions& o) {
  TParsedCommandLine command;
  if (auto problem = ParseCommandLine(argc, argv, SweepToolDescription(), command)) return problem;
  // Help wins over the checks below, so --help needs no --vary or range. Varied may then still be
  // null, and the caller must look at Help before it asks for settings.
  if (command.Help) {
    o.Help = true;
    return std::nullopt;
  }
  o.BaseTexts = command.FieldTexts();
  o.GivenTexts = command.GivenTexts();
  // An unknown name is refused at once, but a missing --vary only after the output options, which
  // keeps the order of the messages.
  if (const auto vary = command.Option("--vary")) {
    o.Varied = FindParameterOption("--" + *vary);
    if (o.Varied == nullptr) return "'" + *vary + "' is not a parameter to vary";
  }
  const auto from = command.Option("--from"), to = command.Option("--to");
  const auto countText = command.Option("--count"), threadsText = command.Option("--threads");
  const auto plotText = command.Option("--plot"), widthText = command.Option("--width");
  // Read after --vary's name and before the range, as the sweep always has: a command line
  // with several bad options is told the same first one ("--vary gravity --section sine"
  // names the parameter).
  // A plane computes on the equation unless told otherwise.
  if (command.Option("--vary2")) o.Engine.Engine = TEngine::Ode;
  // This comes after the engine default set above, so that an explicit --engine can replace it,
  // and before ReadSecondAxis, which reads the paths and the engine.
  if (auto problem = ReadOutputOptions(command, o)) return problem;
  if (o.Varied == nullptr) return "which parameter to vary? (--vary NAME)";
  if (!from || !to) return "the range needs --from A and --to B";
  o.From = AcceptPoint(*from);
  o.To = AcceptPoint(*to);
  if (!countText) return "how many values? (--count K)";
  const auto count = PositiveCount(*countText);
  if (!count) return "the count must be a whole number of at least 1, not '" + *countText + "'";
  o.Count = *count;
  // The default is capped as well: a process that may use 2000 processors starts 1024 threads, the
  // most that --threads accepts.
  o.Threads = std::min(UsableProcessorCount(), kMostThreads);
  if (threadsText) {
    const auto threads = PositiveCount(*threadsText);
    // An empty result is tested first, since PositiveCount gives nothing for texts such as "0" or
    // "two" and must not be dereferenced then.
    if (!threads || *threads > kMostThreads)
      return "the threads must be a whole number from 1 to " + std::to_string(kMostThreads) +
             ", not '" + *threadsText + "'";
    o.Threads = *threads;
  }
  // Without --width the options keep kDefaultGroupWidth.
  if (widthText) {
    const auto width = PositiveCount(*widthText);
    if (!width || *width > kMaxGroupWidth)
      return "the width must be a whole number from 1 to " + std::to_string(kMaxGroupWidth) +
             ", not '" + *widthText + "'";
    o.Width = *width;
  }
  if (plotText && *plotText != "omega" && *plotText != "theta")
    return "--plot takes omega or theta, not '" + *plotText + "'";
  // Both a missing --plot and "omega" give false, the diagram of omega.
  o.PlotTheta = plotText && *plotText == "theta";
  // Each value replaces this parameter's text in BaseTexts, so a fixed one given beside --vary
  // would have no effect; it is refused instead.
  if (command.Parameters[static_cast<std::size_t>(o.Varied->Field)]) {
    return ParameterOption(o.Varied->Field) + " is the parameter that varies";
  }
  // The second axis comes last because its checks compare against Varied and read the output
  // paths, PerCrossing and the engine.
  return ReadSecondAxis(command, o);
}

// Needs options with a second axis: Varied2 is dereferenced and is null for a plain sweep. The
// first axis and the fixed parameters come from SweepSettingsOf, so a plane and a sweep with the
// same options share them.
TPlaneSettings PlaneSettingsOf(const TSweepOptions& o) {
  return {.Across = SweepSettingsOf(o),
          .Varied2 = o.Varied2->Field,
          .From2 = o.From2,
          .To2 = o.To2,
          .Count2 = o.Count2,
          .Continuation = o.Continuation};
}

// Varied must not be null, which holds after a parse that succeeded without --help. Threads, Width
// and PlotTheta are left out: TSweepDistribution takes the first two from the options, and the
// tool applies PlotTheta to the diagram and adds it to the record itself.
TSweepSettings SweepSettingsOf(const TSweepOptions& o) {
  return {.Varied = o.Varied->Field,
          .From = o.From,
          .To = o.To,
          .Count = o.Count,
          .Texts = o.BaseTexts,
          .PerCrossing = o.PerCrossing,
          .Section = o.Section,
          .Engine = o.Engine};
}

}  // namespace swaylab
