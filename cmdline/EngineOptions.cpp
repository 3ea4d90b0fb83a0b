/*
 * Settles the engine first, because the checks that follow depend on it: a step count is refused
 * with the map, and the map's row options are refused with the equation.
 */
#include "EngineOptions.h"

#include "OutputOptions.h"

namespace swaylab {

std::optional<std::string> ReadEngineOptions(const TParsedCommandLine& command,
                                             TEngineSettings& engine) {
  const std::string engineName(kEngineOption.Name), stepsName(kStepsPerPeriodOption.Name);
  if (const auto name = command.Option(kEngineOption.Name)) {
    const auto named = EngineNamed(*name);
    if (!named) return engineName + " takes map or ode, not '" + *name + "'";
    engine.Engine = *named;
  }
  const auto steps = command.Option(kStepsPerPeriodOption.Name);
  // Without --engine, the engine already set by the caller decides here.
  if (engine.Engine == TEngine::Map) {
    if (steps) return stepsName + " applies to " + engineName + " ode only";
    return std::nullopt;
  }
  if (steps) {
    try {
      // If the conversion throws, the assignment does not happen and the earlier step count stays.
      engine.StepsPerPeriod = StepsPerPeriodOf(*steps);
    } catch (const EEngineError& error) {
      return stepsName + ": " + error.what();
    }
  }
  for (const TToolOption& mapOnly : {kPerCrossingOption, kSectionOption})
    if (command.Option(mapOnly.Name))
      return std::string(mapOnly.Name) + " does not apply to " + engineName +
             " ode: the equation gives one row per drive period at the exact phase";
  return std::nullopt;
}

}  // namespace swaylab
