/// \brief The options that choose the engine of a run, which both tools share: the map (the
/// default) or the pendulum's equation at a number of steps per drive period.
#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"
#include "ode/Engine.h"

namespace swaylab {

inline constexpr TToolOption kEngineOption = {
    "--engine", "NAME",
    "map (default): the program's classic numbers; ode: the\n"
    "equation, about a thousand times faster per drive period"};
inline constexpr TToolOption kStepsPerPeriodOption = {
    "--steps-per-period", "N",
    "the steps per drive period of --engine ode, 16 to 1000000\n(default 600)"};

/// Reads the engine's options into `engine`. Returns the message of a bad one, a usage error
/// that names the option: an unknown engine, steps per period that are not a whole number in
/// range or that are given with the map, and the map's own row options (--per-crossing,
/// --section) given with the equation, which gives one row per drive period at the exact phase.
std::optional<std::string> ReadEngineOptions(const TParsedCommandLine& command,
                                             TEngineSettings& engine);

}  // namespace swaylab
