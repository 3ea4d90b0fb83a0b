/*
 * Turns the window's texts into the tool's arguments and lets the tool's own parser read them, so
 * that the window needs no second set of rules for what a valid number or range is.
 */
#include "BasinTexts.h"

#include "cmdline/ParameterOptions.h"

namespace swaylab {

TBasinTexts WadaBasins() { return {}; }

TBasinTexts PeriodicBasins() {
  return {.Quality = "2", .Frequency = "0.6666666666666666", .Amplitude = "1.07"};
}

std::vector<std::string> BasinArguments(const TBasinTexts& t) {
  return {ParameterOption(TParameterField::QualityFactor),
          t.Quality,
          ParameterOption(TParameterField::DriveFrequency),
          t.Frequency,
          ParameterOption(TParameterField::ForceAmplitude),
          t.Amplitude,
          ParameterOption(TParameterField::SectionPosition),
          t.Position,
          "--grid",
          std::to_string(t.Cells),
          "--theta-range",
          t.ThetaLow,
          t.ThetaHigh,
          "--omega-range",
          t.OmegaLow,
          t.OmegaHigh,
          "--max-periods",
          std::to_string(t.MaxPeriods)};
}

std::optional<std::string> BasinOptions(const TBasinTexts& texts, int threads,
                                        TBasinsOptions& options) {
  std::vector<std::string> arguments = BasinArguments(texts);
  // The parser takes a program's argv, whose first entry is the program's name.
  arguments.insert(arguments.begin(), std::string(kBasinsToolName));
  arguments.push_back("--threads");
  arguments.push_back(std::to_string(threads));
  // argv only borrows the characters, so arguments must be complete before these pointers are
  // taken and must live until the parse returns.
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseBasinsOptions(static_cast<int>(argv.size()), argv.data(), options);
}

}  // namespace swaylab
