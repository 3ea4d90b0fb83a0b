/*
 * Turns a diagram's texts into a checked sweep or into swaylab-sweep's argument list, and rethrows
 * the sweep's errors as ESettingError with the input they belong to.
 */
#include "DiagramSettings.h"

#include "sweep/SweepRecord.h"

namespace swaylab {

TCheckedSweep CheckDiagramSettings(const TDiagramSettings& settings) {
  try {
    return TCheckedSweep(settings);
  } catch (const ESweepBoundError& error) {
    // A bad step has no input of its own, so it is reported at To.
    if (error.Bound() != TSweepBound::Step)
      throw ESettingError(
          error.Bound() == TSweepBound::From ? TSettingInput::From : TSettingInput::To,
          settings.Varied, error.what());
    // The sweep's own message, as the start of an error box's sentence.
    std::string message = error.what();
    // Only ASCII a to z change: 's' (115) becomes 'S' (83).
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z') message[0] -= 'a' - 'A';
    throw ESettingError(TSettingInput::To, settings.Varied, message);
  } catch (const EFieldError& error) {
    throw ESettingError(TSettingInput::Field, error.Field(), error.what());
  }
}

std::vector<std::string> DiagramArguments(const TDiagramSettings& settings) {
  std::vector<std::string> arguments = SweepArguments(settings);
  if (settings.Vertical == TVertical::Theta) arguments.insert(arguments.end(), {"--plot", "theta"});
  return arguments;
}

}  // namespace swaylab
