/*
 * Composes the foot's sentences about runs and the section position from plain values, without
 * touching any widget. One family of texts serves the map's runs, which can be continued, and
 * another the equation's runs, which name their engine and simulated seconds instead. The section
 * note is worked out from the raw text of the field and comes back empty when there is nothing to
 * say.
 */
#include "FootTexts.h"

#include <cmath>

#include "runtime/ErrorBoxText.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

constexpr std::string_view kDot = " \u00b7 ";

std::string OwnParametersNote(const TRunReport& report) {
  if (!report.OwnParameters) return {};
  return std::string(kDot) + "with the run's own parameters: the fields changed since it started";
}

}  // namespace

std::string RunningText(const TRunReport& report, std::int64_t steps) {
  const std::string count = std::to_string(steps);
  return (report.Continued ? "Continuing with " + count + " more steps"
                           : "Running " + count + " steps") +
         OwnParametersNote(report) + std::string(kDot) + "Esc stops";
}

std::string RunEndText(const TRunReport& report) {
  std::string text;
  switch (report.Ending) {
    case TRunEnding::Completed:
      text = report.Continued ? "Continued: " + std::to_string(report.StepsMade) + " steps in all"
                              : "Done: " + std::to_string(report.StepsMade) + " steps";
      text += std::string(kDot) + "Ctrl+R continues";
      break;
    case TRunEnding::Stopped:
      // Steps count from 0, so after 501 steps made the last one is step 500.
      text = "Stopped at step " + std::to_string(report.StepsMade - 1) + std::string(kDot) +
             "Ctrl+R goes on from there";
      break;
    case TRunEnding::Faulted:
      // A fault step below 0 means that the fault came before the first step, so no number is
      // given.
      text = (report.FaultStep >= 0 ? "Ended by a fault at step " + std::to_string(report.FaultStep)
                                    : std::string("Ended by a fault")) +
             ": " + ErrorBoxText(report.FaultMessage);
      break;
  }
  return text + OwnParametersNote(report);
}

std::string EquationRunningText(const TEngineSettings& engine, long double seconds) {
  return "Running " + FloatToStr(seconds) + " s of " + EngineDescription(engine) +
         std::string(kDot) + "Esc stops";
}

std::string EquationRunEndText(const TRunReport& report, const TEngineSettings& engine,
                               long double seconds) {
  switch (report.Ending) {
    case TRunEnding::Completed:
      return "Done: " + FloatToStr(seconds) + " s of " + EngineDescription(engine);
    case TRunEnding::Stopped:
      return "Stopped: drawn by " + EngineDescription(engine) + std::string(kDot) +
             "Run starts again";
    // Leaves the switch for the fault text below, which also gives the function a return after the
    // switch.
    case TRunEnding::Faulted:
      break;
  }
  return "Ended by a fault at equation step " + std::to_string(report.FaultStep) + ": " +
         ErrorBoxText(report.FaultMessage) + std::string(kDot) + EngineDescription(engine);
}

std::string EquationRunCannotGoOnText() {
  return "Continue goes on with the map's steps only: with the pendulum's equation, Run makes "
         "the whole run (more steps in the field make it longer)";
}

std::string NoRunToContinueText() { return "No run to continue: Run starts one"; }

std::string FaultedRunCannotGoOnText() {
  return "The last run ended by a fault and cannot go on: Run starts a new one";
}

bool IsFlatSectionPosition(long double position) {
  // The absolute value treats odd multiples of pi, where the cosine is -1, like even ones.
  // Position 0.001 gives about 0.0000005 and is flat; 3.14 is 0.0016 short of pi, gives about
  // 0.0000013 and is not.
  return 1 - std::fabs(std::cos(position)) < 0.000001L;
}

std::string SectionNoteText(std::string_view positionText, bool exactPhase) {
  if (exactPhase) return {};
  const std::size_t first = positionText.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Cuts blanks at both ends: in "  1.5 " the first kept index is 2 and the last 4, so 4 + 1 - 2 =
  // 3 characters stay.
  positionText = positionText.substr(first, positionText.find_last_not_of(' ') + 1 - first);
  double position;  // as a run reads it
  try {
    position = static_cast<double>(StrToFloat(positionText));
  } catch (const std::exception&) {
    return {};
  }
  // An infinite position has no cosine: the NaN would fail the flat test's comparison and so bring
  // up the note, hence the finite test first.
  if (!std::isfinite(position) || IsFlatSectionPosition(position)) return {};
  return "Position " + std::string(positionText) +
         ": the cosine test mixes the sections at +p and -p and misses most crossings" +
         std::string(kDot) + "right-click the plot for \"Section at the exact phase\"";
}

}  // namespace swaylab
