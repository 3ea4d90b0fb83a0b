/*
 * Writes the engine settings both as name and value pairs and as command arguments, and appends
 * the two to a run's record; both are empty for the map, whose record passes through unchanged.
 */
#include "EngineRecord.h"

namespace swaylab {

std::vector<std::string> EngineArguments(const TEngineSettings& settings) {
  if (settings.Engine == TEngine::Map) return {};
  return {"--engine", std::string(EngineName(settings.Engine)), "--steps-per-period",
          std::to_string(settings.StepsPerPeriod)};
}

std::vector<std::pair<std::string, std::string>> EngineRecordOptions(
    const TEngineSettings& settings) {
  if (settings.Engine == TEngine::Map) return {};
  return {{"engine", std::string(EngineName(settings.Engine))},
          {"steps-per-period", std::to_string(settings.StepsPerPeriod)}};
}

// Nothing looks for earlier entries, so a second call for the equation adds them twice.
TRunMetadata WithEngine(TRunMetadata record, const TEngineSettings& settings) {
  const auto options = EngineRecordOptions(settings);
  record.Options.insert(record.Options.end(), options.begin(), options.end());
  const auto arguments = EngineArguments(settings);
  record.Command.insert(record.Command.end(), arguments.begin(), arguments.end());
  return record;
}

}  // namespace swaylab
