/*
 * Gathers the shared output options, checks the places they name and adds them to the run's
 * recorded command. ReadOutputOptions has to come first, since the other steps work from the
 * options it fills. The checks return a status with their message, so a caller can tell bad usage
 * from a file that fails to open.
 */
#include "OutputOptions.h"

#include "EngineOptions.h"
#include "PictureOptions.h"

namespace swaylab {
namespace {

/// The section test an option names: "cosine" (the default) or "phase".
std::optional<TSectionKind> ParseSectionKind(const std::string& text) {
  if (text == "cosine") return TSectionKind::Cosine;
  if (text == "phase") return TSectionKind::Phase;
  return std::nullopt;
}

}  // namespace

// Reading stops at the first problem, so `options` may then be only partly filled.
std::optional<std::string> ReadOutputOptions(const TParsedCommandLine& command,
                                             TOutputOptions& options) {
  options.OutputPath = command.Option(kOutputOption.Name);
  if (auto problem = ReadPictureOptions(command, options.PicturePath, options.Picture))
    return problem;
  options.PerCrossing = command.Flag(kPerCrossingOption.Name);
  options.MeasuresPath = command.Option(kMeasuresOption.Name);
  options.MetadataPath = command.Option(kMetadataOption.Name);
  // Without --section the kind already in `options` stays.
  if (const auto section = command.Option(kSectionOption.Name)) {
    const auto kind = ParseSectionKind(*section);
    if (!kind) return "--section takes cosine or phase, not '" + *section + "'";
    options.Section = *kind;
  }
  return ReadEngineOptions(command, options.Engine);
}

std::optional<TOutputRefusal> OutputPlacesRefusal(const TOutputOptions& options,
                                                  const TRowOutput& rows) {
  if (auto problem =
          rows.SideOutputsProblem(options.MeasuresPath, options.MetadataPath, options.PicturePath))
    return TOutputRefusal{kExitUsage, std::move(*problem)};
  return std::nullopt;
}

std::optional<TOutputRefusal> RowsFileRefusal(TRowOutput& rows) {
  if (auto problem = rows.OpenProblem()) return TOutputRefusal{kExitFailed, std::move(*problem)};
  return std::nullopt;
}

TRunMetadata WithOutputs(TRunMetadata record, const TOutputOptions& options) {
  if (options.OutputPath)
    record.Command.insert(record.Command.end(),
                          {std::string(kOutputOption.Name), *options.OutputPath});
  if (options.PicturePath) {
    const auto words = PictureArguments(*options.PicturePath, options.Picture);
    record.Command.insert(record.Command.end(), words.begin(), words.end());
  }
  if (options.MeasuresPath)
    record.Command.insert(record.Command.end(),
                          {std::string(kMeasuresOption.Name), *options.MeasuresPath});
  return record;
}

std::optional<TOutputRefusal> CheckOutputs(const TOutputOptions& options, TRowOutput& rows) {
  // The places are checked before the rows' file is opened, so a refused combination of paths
  // leaves that file unopened.
  if (auto refusal = OutputPlacesRefusal(options, rows)) return refusal;
  return RowsFileRefusal(rows);
}

}  // namespace swaylab
