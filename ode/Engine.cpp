/*
 * Turns engine choices and step counts into text and back, holding typed counts and ready-made
 * settings to the same bounds.
 */
#include "Engine.h"

#include <charconv>

namespace swaylab {

std::string_view EngineName(TEngine engine) { return engine == TEngine::Ode ? "ode" : "map"; }

std::optional<TEngine> EngineNamed(std::string_view name) {
  if (name == "map") return TEngine::Map;
  if (name == "ode") return TEngine::Ode;
  return std::nullopt;
}

namespace {
std::string StepsRangeText() {
  return "a whole number from " + std::to_string(kMinStepsPerPeriod) + " to " +
         std::to_string(kMaxStepsPerPeriod);
}
}  // namespace

int StepsPerPeriodOf(std::string_view text) {
  int steps = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
  // The end check refuses trailing characters: "600x" parses as 600 but stops at the x, and "1e6"
  // stops after 1. A number too large for int comes back as an error, and a negative one parses
  // but falls below the minimum.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      steps < kMinStepsPerPeriod || steps > kMaxStepsPerPeriod)
    throw EEngineError("the steps per period must be " + StepsRangeText() + ", not \"" +
                       std::string(text) + "\"");
  return steps;
}

void CheckEngineSettings(const TEngineSettings& settings) {
  // The engine is not looked at, so settings for the map with a count out of range throw too.
  if (settings.StepsPerPeriod < kMinStepsPerPeriod || settings.StepsPerPeriod > kMaxStepsPerPeriod)
    throw EEngineError("the steps per period must be " + StepsRangeText() + ", not " +
                       std::to_string(settings.StepsPerPeriod));
}

std::string EngineDescription(const TEngineSettings& settings) {
  if (settings.Engine == TEngine::Map) return "the map, the program's classic numbers";
  return "the pendulum's equation, RK4 at " + std::to_string(settings.StepsPerPeriod) +
         " steps a period";
}

}  // namespace swaylab
