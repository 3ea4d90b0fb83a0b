/*
 * Holds the sweep tool's usage text and turns its command line into TSweepOptions.
 * ParseCommandLine splits the words using the tool's description, and the function here then
 * applies the sweep's own rules. The first rule broken ends the parse with a message for the user;
 * no message means that the options are complete or that help was asked for.
 */
#include "SweepOptions.h"

#include "platform/runtime/NumberText.h"
#include "platform/runtime/Processors.h"

namespace swaylab {
namespace {

/// A whole positive number, or nothing.
std::optional<int> PositiveCount(const std::string& text) {
  // Nine digits are at most 999999999, which fits a 32-bit int, so std::stoi cannot overflow.
  // Empty text needs its own test because a search for a wrong character finds none in it. Signs,
  // spaces and points are refused as non-digits.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const int value = std::stoi(text);
  // Texts such as "0" or "000" pass the digit test and are turned away here.
  if (value < 1) return std::nullopt;
  return value;
}

}  // namespace

const TToolDescription& SweepToolDescription() {
  // Built once, on the first call, so the decimal separator shown in the help is the one in force
  // at that moment; a later change of locale does not alter it.
  static const std::string about =
      std::string(
          "Runs the driven, damped pendulum once for each of K values of one parameter, from A\n"
          "to B in equal steps, and writes the section of every run as CSV:\n"
          "value,step,time,theta,omega,theta_plot,pixel_x,pixel_y, in the order of the values.\n"
          "NAME is one of theta0, omega0, frequency, position, quality, amplitude, steps, skip,\n"
          "pixel, scale. Texts use the decimal separator of your regional settings (currently '") +
      DecimalSeparator() + "').";
  static const TToolDescription tool = {
      kSweepToolName,
      "--vary NAME --from A --to B --count K [OPTION TEXT]...",
      about,
      "The other parameters, as in swaylab-section:",
      {{"--vary", "NAME", "the parameter to vary"},
       {"--from", "A", "its first value"},
       {"--to", "B", "its last value"},
       {"--count", "K", "the number of values"},
       {"--threads", "N", "run N values at once (default: every processor this process\nmay use)"},
       {"--per-crossing", "",
        "write one row per crossing of the section (the middle row\nof each run of consecutive "
        "section steps)"},
       {"--png", "FILE", "also draw the bifurcation diagram into a PNG picture"},
       {"--plot", "theta", "put the reduced angle up in the diagram instead of omega"}},
      "Under mpirun (or srun) the values are shared among the processes, each with its own\n"
      "threads; the output is the same bytes as from one process.\n\n"
      "Exit status: 0 done; 1 a value whose text does not convert or whose run faulted (its\n"
      "rows until then stay, and the sweep goes on), or a file that cannot be written; 2 bad\n"
      "usage.\n"};
  return tool;
}

// Fills o step by step and returns a message at the first problem, so after a message o may be
// only partly set and should not be used to run a sweep.
std::optional<std::string> ParseSweepOptions(int argc, const char* const* argv, TSweepOptions& o) {
  TParsedCommandLine command;
  if (auto problem = ParseCommandLine(argc, argv, SweepToolDescription(), command)) return problem;
  // Help returns before the required options are checked, so asking for it alone is not an error.
  // Callers must look at o.Help first, since the range and count are not filled in then.
  if (command.Help) {
    o.Help = true;
    return std::nullopt;
  }
  o.BaseTexts = command.FieldTexts();
  o.PerCrossing = command.Flag("--per-crossing");
  if (const auto vary = command.Option("--vary")) {
    // The lookup takes the option's spelling, so "quality" is searched as "--quality". An unknown
    // name gives null and is reported with the user's word, apart from the later message for a
    // missing --vary.
    o.Varied = FindParameterOption("--" + *vary);
    if (o.Varied == nullptr) return "'" + *vary + "' is not a parameter to vary";
  }
  const auto from = command.Option("--from"), to = command.Option("--to");
  const auto countText = command.Option("--count"), threadsText = command.Option("--threads");
  const auto plotText = command.Option("--plot");
  o.PicturePath = command.Option("--png");
  if (o.Varied == nullptr) return "which parameter to vary? (--vary NAME)";
  // Only presence is tested; whether the two texts convert to numbers is not decided in this
  // function.
  if (!from || !to) return "the range needs --from A and --to B";
  o.From = *from;
  o.To = *to;
  if (!countText) return "how many values? (--count K)";
  const auto count = PositiveCount(*countText);
  if (!count) return "the count must be a whole number of at least 1, not '" + *countText + "'";
  o.Count = *count;
  // The default is set first and replaced only when --threads is given, so a bad thread text is an
  // error and does not fall back to the processor count.
  o.Threads = UsableProcessorCount();
  if (threadsText) {
    const auto threads = PositiveCount(*threadsText);
    if (!threads)
      return "the threads must be a whole number of at least 1, not '" + *threadsText + "'";
    o.Threads = *threads;
  }
  if (plotText && *plotText != "omega" && *plotText != "theta")
    return "--plot takes omega or theta, not '" + *plotText + "'";
  // Without --plot this is false, which draws omega.
  o.PlotTheta = plotText && *plotText == "theta";
  // The varied parameter takes its texts from the range, so a fixed text for it would contradict
  // --vary. With --vary quality, also giving --quality is refused. The test comes after o.Varied
  // is known to be non-null.
  if (command.Parameters[static_cast<std::size_t>(o.Varied->Field)]) {
    std::string message(o.Varied->Name);
    return message.append(" is the parameter that varies");
  }
  return std::nullopt;
}

}  // namespace swaylab
