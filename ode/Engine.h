/// \brief Which engine computes a run: the program's own map, or the pendulum's equation
/// integrated at a fixed number of steps per drive period.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "runtime/FloatFaults.h"

namespace swaylab {

enum class TEngine {
  Map,  // the fixed map of the program's own run: its rows are the classic numbers
  Ode,  // the equation itself (classical Runge-Kutta in double): the physics, fast
};

/// The steps per drive period that the equation takes unless told: its section points lie
/// within 1e-8 of a fine reference in periodic regimes (README, "The ODE engine").
inline constexpr int kDefaultStepsPerPeriod = 600;
/// The fewest steps per period with which the method follows the swing at all, and the most
/// that still gain accuracy in double (beyond them rounding outweighs the method's error).
inline constexpr int kMinStepsPerPeriod = 16;
inline constexpr int kMaxStepsPerPeriod = 1'000'000;

struct TEngineSettings {
  TEngine Engine = TEngine::Map;
  int StepsPerPeriod = kDefaultStepsPerPeriod;  // of the ODE engine only
  bool operator==(const TEngineSettings&) const = default;
};

/// "map" or "ode".
std::string_view EngineName(TEngine engine);
/// What computes with these settings, for people: "the map, the program's classic numbers", or
/// "the pendulum's equation, RK4 at 600 steps a period".
std::string EngineDescription(const TEngineSettings& settings);
/// The engine of that name, nothing for any other text.
std::optional<TEngine> EngineNamed(std::string_view name);

/// Settings that the engine cannot run with, such as steps per period out of range.
class EEngineError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

/// The steps per period of a text: a whole number from kMinStepsPerPeriod to
/// kMaxStepsPerPeriod, or EEngineError saying what is allowed.
int StepsPerPeriodOf(std::string_view text);
/// Throws EEngineError when the steps per period lie out of range.
void CheckEngineSettings(const TEngineSettings& settings);

}  // namespace swaylab
