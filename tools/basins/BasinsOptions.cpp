/*
 * Turns the command line of the basins tool into checked settings, output paths and a thread
 * count, and holds the description from which the arguments are parsed. Parsing goes from the
 * generic split of the arguments to the fixed parameters, then the grid, ranges and engine
 * options, and last the output files. Each step returns a message at the first problem, and an
 * empty optional means success. The small readers at the top turn one text, or a pair of them,
 * into numbers and word the refusal.
 */
#include "BasinsOptions.h"

#include <algorithm>
#include <cmath>

#include "cmdline/ParameterOptions.h"
#include "cmdline/PictureOptions.h"
#include "ode/Engine.h"
#include "runtime/NumberText.h"
#include "runtime/OutputFile.h"
#include "runtime/Processors.h"

namespace swaylab {
namespace {

/// The most threads one process runs, as swaylab-sweep.
constexpr int kMostThreads = 1024;

/// A whole number from 1 to `most`, or nothing.
std::optional<int> WholeNumber(const std::string& text, int most) {
  // Only digits pass, so signs, blanks and points are refused. Nine digits give at most 999999999,
  // which fits an int, so std::stoi cannot overflow; the empty text is refused first because
  // std::stoi would throw on it.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
    return std::nullopt;
  const int value = std::stoi(text);
  // Zero passes the digit test and is refused here.
  if (value < 1 || value > most) return std::nullopt;
  return value;
}

/// A finite decimal text, or the option's message.
std::optional<std::string> ReadNumber(const std::string& option, const std::string& text,
                                      double& value) {
  try {
    const long double read = StrToFloat(AcceptPoint(text));
    value = static_cast<double>(read);
    // The check is on the double, since a long double such as 1e400 is finite until it is
    // narrowed.
    if (!std::isfinite(value)) return option + ": '" + text + "' is not a finite number";
  } catch (const ERuntimeError&) {
    return option + ": '" + text + "' is not a number";
  }
  return std::nullopt;
}

/// --theta-range or --omega-range: two finite numbers, the first below the second.
std::optional<std::string> ReadRange(const TParsedCommandLine& command, const std::string& option,
                                     double& low, double& high, std::string& lowText,
                                     std::string& highText) {
  // Without the option, low and high keep the defaults they came in with, and their texts are made
  // from those numbers, so the record has range texts either way.
  const auto texts = command.OptionTexts(option);
  if (!texts) {
    lowText = BasinBoundText(low);
    highText = BasinBoundText(high);
    return std::nullopt;
  }
  if (auto problem = ReadNumber(option, (*texts)[0], low)) return problem;
  if (auto problem = ReadNumber(option, (*texts)[1], high)) return problem;
  // Equal ends are refused too: 2 2 would leave a range of no width.
  if (!(low < high))
    return option + " must run from a lower to a higher value, not from " + (*texts)[0] + " to " +
           (*texts)[1];
  // Two finite ends can still have an infinite difference: -1e308 and 1e308 lie 2e308 apart,
  // beyond the largest double of about 1.8e308.
  if (!std::isfinite(high - low)) return option + ": the range is too wide to divide";
  // The texts come from what was typed, not from the doubles, so the digits given are kept.
  lowText = WithDecimalPoint(AcceptPoint((*texts)[0]));
  highText = WithDecimalPoint(AcceptPoint((*texts)[1]));
  return std::nullopt;
}

/// A fixed parameter's value, or the message naming its option.
std::optional<std::string> ReadParameter(TParameterField field, const TFieldTexts& texts,
                                         const TFieldTexts& given, double& value) {
  try {
    value = static_cast<double>(StrToFloat(texts[static_cast<std::size_t>(field)]));
  } catch (const ERuntimeError& error) {
    // The number is read from texts, but the message also gets the texts as given, so that it can
    // quote what was typed.
    return FieldErrorText(EFieldError(field, error), texts, given);
  }
  if (!std::isfinite(value))
    return ParameterOption(field) + ": '" + given[static_cast<std::size_t>(field)] +
           "' is not a finite number";
  return std::nullopt;
}

}  // namespace

const TToolDescription& BasinsToolDescription() {
  // This text and the next must be initialised before the description below, which reads them.
  // Their numbers come from the constants, so help and checks agree; limits typed out in the
  // description, such as 1024 threads, have to be changed by hand together with their checks.
  static const std::string maxPeriods =
      "let each start run at most N drive periods before it counts\nas unresolved (default " +
      std::to_string(kDefaultMaxPeriods) + ")";
  static const std::string grid = "N x N starts, 1 to " + std::to_string(kMostBasinCells) +
                                  " (default " + std::to_string(kDefaultBasinCells) + ")";
  // Built once, on the first call, and shared by the parser and the help. The last list pairs six
  // parameter fields with the reason this tool does without them; none is among the four that
  // ParseBasinsOptions reads.
  static const TToolDescription tool = {
      kBasinsToolName,
      "[OPTION TEXT]...",
      "Computes the basins of attraction of the driven, damped pendulum on its section: a\n"
      "grid of starts (theta0 across, omega0 up, each the state at the section's phase) is\n"
      "integrated by the ODE engine, period by period, until its section points repeat with\n"
      "a period of at most 16 drive periods: four cycles in a row within 1e-6, each closer\n"
      "than the one before (or within 1e-12). Each start is labelled with its\n"
      "attractor; attractors are numbered by rotation, then period, then their smallest\n"
      "section point, so the labels are the same on any number of threads.",
      "The fixed parameters, as in swaylab-section:",
      {{"--grid", "N", grid},
       {"--theta-range", "A B", "the starts' angles, radians (default -pi pi)"},
       {"--omega-range", "A B", "the starts' angular velocities, rad/s (default -4 4)"},
       {"--max-periods", "N", maxPeriods},
       {"--steps-per-period", "N",
        "the ODE engine's steps per drive period, 16 to 1000000\n(default 600)"},
       {"--threads", "N",
        "run on N threads, 1 to 1024 (default: every processor this\nprocess may use)"},
       kPngOption.WithHelp("draw the basins into a PNG picture, one colour per attractor"),
       kPictureOption,
       kPngScaleOption,
       {"--labels", "FILE",
        "write theta0,omega0,label as CSV, one row per start, theta0\nfastest; -1 for "
        "unresolved"},
       {"--json", "FILE",
        "write a JSON record: the fields, the options, the attractors\nand the diagnostics"}},
      "The diagnostics: the basin entropy Sb and boundary basin entropy Sbb in boxes of 5 x 5\n"
      "starts (Sbb above ln 2 = 0.693 tells a fractal boundary), and the uncertainty\n"
      "exponent alpha with the boundary's dimension 2 - alpha.\n\n"
      "Example, the Wada basins:\n"
      "swaylab-basins --quality 5 --frequency 1 --amplitude 1.66 --grid 400 --png wada.png\n\n"
      "Under mpirun (or srun) the starts are shared among the processes, each with its own\n"
      "threads; the first process writes every file, the same bytes as from one process.\n\n"
      "Exit status: 0 done; 1 a file that cannot be written; 2 bad usage; 130 or 143 stopped\n"
      "by SIGINT or SIGTERM (no file is written then).\n",
      {{TParameterField::ThetaStart, "the grid gives the starts (--theta-range)"},
       {TParameterField::OmegaStart, "the grid gives the starts (--omega-range)"},
       {TParameterField::TotalSteps, "each start runs until it settles, at most --max-periods"},
       {TParameterField::SkippedSteps, "each start runs until it settles, at most --max-periods"},
       {TParameterField::PixelSize, "the picture has one cell per start"},
       {TParameterField::VerticalScale, "the picture has one cell per start"}}};
  return tool;
}

// On a problem o may already be partly filled, so its values count only after an empty result.
// Options not given leave the defaults in o as they were.
std::optional<std::string> ParseBasinsOptions(int argc, const char* const* argv,
                                              TBasinsOptions& o) {
  TParsedCommandLine command;
  if (auto problem = ParseCommandLine(argc, argv, BasinsToolDescription(), command)) return problem;
  // Help ends the parsing before any value is checked, so a caller must look at Help before using
  // the rest.
  if (command.Help) {
    o.Help = true;
    return std::nullopt;
  }
  o.Texts = command.FieldTexts();
  const TFieldTexts given = command.GivenTexts();
  TRunParameters& p = o.Settings.Parameters;
  // The order here decides which message comes first when several parameters are bad.
  const std::pair<TParameterField, double*> fixed[] = {
      {TParameterField::DriveFrequency, &p.DriveFrequency},
      {TParameterField::SectionPosition, &p.SectionPosition},
      {TParameterField::QualityFactor, &p.QualityFactor},
      {TParameterField::ForceAmplitude, &p.ForceAmplitude}};
  for (const auto& [field, value] : fixed)
    if (auto problem = ReadParameter(field, o.Texts, given, *value)) return problem;
  // Only zero is refused, as it has no period; a negative frequency passes.
  if (p.DriveFrequency == 0)
    return "--frequency must not be 0: the basins are taken once per drive period";
  if (!(p.QualityFactor > 0)) return "--quality must be above 0: the pendulum must be damped";

  if (const auto text = command.Option("--grid")) {
    const auto cells = WholeNumber(*text, kMostBasinCells);
    if (!cells)
      return "--grid must be a whole number from 1 to " + std::to_string(kMostBasinCells) +
             ", not '" + *text + "'";
    o.Settings.Cells = *cells;
  }
  if (auto problem = ReadRange(command, "--theta-range", o.Settings.ThetaLow, o.Settings.ThetaHigh,
                               o.RangeTexts.ThetaLow, o.RangeTexts.ThetaHigh))
    return problem;
  if (auto problem = ReadRange(command, "--omega-range", o.Settings.OmegaLow, o.Settings.OmegaHigh,
                               o.RangeTexts.OmegaLow, o.RangeTexts.OmegaHigh))
    return problem;
  if (const auto text = command.Option("--max-periods")) {
    // The limit has nine digits, the most WholeNumber reads. A higher one would need a longer text
    // allowed there, and the message below repeats the number.
    const auto periods = WholeNumber(*text, 100'000'000);
    if (!periods)
      return "--max-periods must be a whole number from 1 to 100000000, not '" + *text + "'";
    o.Settings.MaxPeriods = *periods;
  }
  // The engine's own reader checks the text and throws; its message is put behind the option's
  // name.
  if (const auto text = command.Option("--steps-per-period")) {
    try {
      o.Settings.StepsPerPeriod = StepsPerPeriodOf(*text);
    } catch (const EEngineError& error) {
      return std::string("--steps-per-period: ") + error.what();
    }
  }
  // The default is set first and then replaced if --threads is given. It is capped to the same
  // limit as the option, so 2000 usable processors give 1024 threads.
  o.Threads = std::min(UsableProcessorCount(), kMostThreads);
  if (const auto text = command.Option("--threads")) {
    const auto threads = WholeNumber(*text, kMostThreads);
    if (!threads)
      return "--threads must be a whole number from 1 to " + std::to_string(kMostThreads) +
             ", not '" + *text + "'";
    o.Threads = *threads;
  }
  if (auto problem = ReadPictureOptions(command, o.PicturePath, o.Picture)) return problem;
  o.LabelsPath = command.Option("--labels");
  o.JsonPath = command.Option("--json");
  // Two outputs into one file would leave only the last.
  const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
      {o.Picture.ByName ? "--picture" : "--png", &o.PicturePath},
      {"--labels", &o.LabelsPath},
      {"--json", &o.JsonPath}};
  // Each output is compared with those before it, so every pair is met once: --json, the last, is
  // checked against the picture and the labels. Outputs not asked for are skipped.
  for (std::size_t a = 0; a < std::size(outputs); ++a) {
    // This comes before the comparison, and earlier outputs have already passed it, so
    // IsSameOutputPlace gets no empty name.
    if (*outputs[a].second && outputs[a].second->value().empty())
      return std::string(outputs[a].first) + " needs a file name";
    for (std::size_t b = 0; b < a; ++b)
      if (*outputs[a].second && *outputs[b].second &&
          IsSameOutputPlace(**outputs[a].second, **outputs[b].second))
        return std::string(outputs[b].first) + " and " + outputs[a].first +
               " name the same file '" + **outputs[a].second + "'";
  }
  return std::nullopt;
}

}  // namespace swaylab
