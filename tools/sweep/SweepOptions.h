/// \brief swaylab-sweep's command line: the varied parameter, its range, and the options.
#pragma once

#include <optional>
#include <string>

#include "cmdline/CommandLine.h"
#include "cmdline/OutputOptions.h"
#include "cmdline/ParameterOptions.h"
#include "sim/RunGroup.h"
#include "sweep/PlaneSettings.h"
#include "sweep/SweepRecord.h"
#include "sweep/SweepSettings.h"

namespace swaylab {

/// The shared options (the rows' file, the picture, the measures, the record, the section and
/// per-crossing), then the sweep's own.
struct TSweepOptions : TOutputOptions {
  TFieldTexts BaseTexts;   // the fixed parameters' texts (the varied one's is replaced per value)
  TFieldTexts GivenTexts;  // the same as given, for messages
  const TParameterFieldInfo* Varied = nullptr;
  std::string From, To;
  int Count = 0;
  int Threads = 0;
  int Width = kDefaultGroupWidth;  // values advanced together on each thread
  bool PlotTheta = false;
  bool Help = false;
  /// A plane: the second axis, when --vary2 was given.
  const TParameterFieldInfo* Varied2 = nullptr;
  std::string From2, To2;
  int Count2 = 0;
  bool Continuation = false;  // --continuation
};

/// The most threads one process runs: more only costs time to start them.
inline constexpr int kMostThreads = 1024;

/// The usage of swaylab-sweep.
const TToolDescription& SweepToolDescription();

/// The sweep that the options describe.
TSweepSettings SweepSettingsOf(const TSweepOptions& options);

/// The plane that the options describe (they have a second axis).
TPlaneSettings PlaneSettingsOf(const TSweepOptions& options);

/// Parses and checks the arguments; the message of the first problem (bad usage).
std::optional<std::string> ParseSweepOptions(int argc, const char* const* argv,
                                             TSweepOptions& options);

}  // namespace swaylab
