/// \brief The engine in a run's record and in the command that remakes its rows: nothing for
/// the map, so that its records stay as they were; the engine and its steps per period for the
/// equation.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Engine.h"
#include "sim/RunMetadata.h"

namespace swaylab {

/// The tools' arguments that choose the engine: none for the map, "--engine ode
/// --steps-per-period N" for the equation.
std::vector<std::string> EngineArguments(const TEngineSettings& settings);

/// The record's options of the engine: none for the map, ("engine", "ode") and
/// ("steps-per-period", "N") for the equation.
std::vector<std::pair<std::string, std::string>> EngineRecordOptions(
    const TEngineSettings& settings);

/// The record with the engine's options and arguments added after its own.
TRunMetadata WithEngine(TRunMetadata record, const TEngineSettings& settings);

}  // namespace swaylab
