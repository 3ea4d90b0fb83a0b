/// \brief swaylab-basins' command line: the fixed parameters, the grid of starts, and where the
/// labels, the picture and the record go.
#pragma once

#include <optional>
#include <string>

#include "basins/BasinRecord.h"
#include "basins/BasinSettings.h"
#include "cmdline/CommandLine.h"
#include "runtime/PictureKind.h"

namespace swaylab {

struct TBasinsOptions {
  TBasinSettings Settings;
  TFieldTexts Texts;  // the parameters' texts, as read (with AcceptPoint)
  TBasinRangeTexts RangeTexts;
  int Threads = 1;
  std::optional<std::string> PicturePath, LabelsPath, JsonPath;
  TPictureKind Picture;  // PNG or PDF, and a PNG's scale
  bool Help = false;
};

const TToolDescription& BasinsToolDescription();

/// The record of a basin computed with these options.
inline TRunMetadata BasinRecord(const TBasinsOptions& options, const TBasin& basin,
                                const TBasinDiagnostics& diagnostics) {
  return BasinRecord(options.Texts, options.RangeTexts, basin, diagnostics);
}

/// Parses and checks the arguments into `options`: the message of the first problem (bad
/// usage), naming its option.
std::optional<std::string> ParseBasinsOptions(int argc, const char* const* argv,
                                              TBasinsOptions& options);

}  // namespace swaylab
