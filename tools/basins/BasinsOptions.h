/// \brief swaylab-basins' command line: the fixed parameters, the grid of starts, and where the
/// labels, the picture and the record go.
#pragma once

#include <optional>
#include <string>

#include "basins/BasinSettings.h"
#include "cmdline/CommandLine.h"

namespace swaylab {

inline constexpr std::string_view kBasinsToolName = "swaylab-basins";

struct TBasinsOptions {
  TBasinSettings Settings;
  TFieldTexts Texts;  // the parameters' texts, as read (with AcceptPoint)
  /// The grid's ranges as given, with "." as the decimal point, for the record.
  std::string ThetaLowText, ThetaHighText, OmegaLowText, OmegaHighText;
  int Threads = 1;
  std::optional<std::string> PicturePath, LabelsPath, JsonPath;
  bool Help = false;
};

const TToolDescription& BasinsToolDescription();

/// Parses and checks the arguments into `options`: the message of the first problem (bad
/// usage), naming its option.
std::optional<std::string> ParseBasinsOptions(int argc, const char* const* argv,
                                              TBasinsOptions& options);

}  // namespace swaylab
