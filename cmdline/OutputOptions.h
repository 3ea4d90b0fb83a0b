/// \brief The options both tools share: where the rows, the picture, the measures and the record
/// go, and which section steps become rows. Described, read and checked here once.
#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"
#include "PictureOptions.h"
#include "RowOutput.h"
#include "ode/Engine.h"
#include "runtime/PictureKind.h"
#include "sim/PhaseSection.h"

namespace swaylab {

struct TOutputOptions {
  std::optional<std::string> OutputPath;        // the rows' file; standard output without it
  std::optional<std::string> PicturePath;       // --png or --picture
  bool PerCrossing = false;                     // one row per crossing of the section
  TSectionKind Section = TSectionKind::Cosine;  // which steps are on the section
  std::optional<std::string> MeasuresPath;      // the Lyapunov exponents, period and verdict
  std::optional<std::string> MetadataPath;      // the JSON record of the run
  TEngineSettings Engine;                       // the map, or the equation (EngineOptions.h)
  TPictureKind Picture;                         // PNG or PDF, and a PNG's scale
};

// The shared options as a tool lists them in its usage. The help speaks of one run; a tool
// whose help says it otherwise gives its own text with WithHelp.
inline constexpr TToolOption kOutputOption = {"--output", "FILE",
                                              "write the rows to FILE instead of standard output"};
inline constexpr TToolOption kPerCrossingOption = {
    "--per-crossing", "",
    "write one row per crossing of the section: the middle row\n"
    "of each run of consecutive section steps"};
inline constexpr TToolOption kSectionOption = {
    "--section", "KIND",
    "cosine (default): the steps whose drive cosine matches the\n"
    "position's; phase: the first step of each drive period whose\n"
    "phase has passed the position"};
inline constexpr TToolOption kMeasuresOption = {
    "--measures", "FILE",
    "also measure the run: its Lyapunov exponents, period, rotation\n"
    "and verdict, as one CSV row in FILE"};
inline constexpr TToolOption kMetadataOption = {
    "--metadata", "FILE",
    "write a JSON record of the date, the build, the processor,\n"
    "the fields, the options and the command that makes every\noutput again"};

/// Reads the shared options of a parsed command line into `options`. Returns the message of a
/// bad one, a usage error: "--section takes cosine or phase, not 'sine'"; the engine's options
/// last (ReadEngineOptions).
std::optional<std::string> ReadOutputOptions(const TParsedCommandLine& command,
                                             TOutputOptions& options);

/// What stops a tool before anything runs: the message, without the tool's name, and the
/// exit status.
struct TOutputRefusal {
  int Status;
  std::string Message;
};

/// The first check of the outputs: the places as given, before any file is touched (see
/// TRowOutput::SideOutputsProblem). A refusal is bad usage, kExitUsage.
std::optional<TOutputRefusal> OutputPlacesRefusal(const TOutputOptions& options,
                                                  const TRowOutput& rows);

/// The second: the rows' file opened, so that one that cannot be written is told before the
/// run. A refusal is a failure, kExitFailed.
std::optional<TOutputRefusal> RowsFileRefusal(TRowOutput& rows);

/// The record with the outputs asked for added to its command, with their names as given:
/// --output, --png or --picture (with --png-scale) and --measures, so that the command remakes
/// every one of them. Not
/// --metadata: the command is the record's own content, and the record names no file of itself.
TRunMetadata WithOutputs(TRunMetadata record, const TOutputOptions& options);

/// Both checks, in that order: what a tool checks of its outputs before it runs.
std::optional<TOutputRefusal> CheckOutputs(const TOutputOptions& options, TRowOutput& rows);

}  // namespace swaylab
