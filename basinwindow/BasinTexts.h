/// \brief The basins window's settings as texts, and as swaylab-basins' command line: the
/// window reads them as the tool does, so that its basin is the tool's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/basins/BasinsOptions.h"

namespace swaylab {

struct TBasinTexts {
  /// The fixed parameters: q, ωD, g and the section's position.
  std::string Quality = "5", Frequency = "1", Amplitude = "1.66", Position = "0";
  int Cells = 200;
  std::string ThetaLow = "-3.1415926535897931", ThetaHigh = "3.1415926535897931";
  std::string OmegaLow = "-4", OmegaHigh = "4";
  int MaxPeriods = kDefaultMaxPeriods;
};

/// The most starts across in the window: a million starts, a few minutes on two cores.
inline constexpr int kMostWindowCells = 1000;

/// The presets: the Wada basins of the README, and a periodic case: two oscillations of period
/// 2 (q = 2, ωD = 2/3, g = 1.07).
TBasinTexts WadaBasins();
TBasinTexts PeriodicBasins();

/// swaylab-basins' arguments for the texts (without the program's name and the threads).
std::vector<std::string> BasinArguments(const TBasinTexts& texts);

/// The options that swaylab-basins reads from BasinArguments, on `threads` threads; the
/// message of the first problem, naming its option, when the texts make no basin.
std::optional<std::string> BasinOptions(const TBasinTexts& texts, int threads,
                                        TBasinsOptions& options);

}  // namespace swaylab
