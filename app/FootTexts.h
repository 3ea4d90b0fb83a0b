/// \brief The texts of the window's foot lines: how the last run stands, and what the cosine
/// test makes of the section position.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ode/Engine.h"
#include "sim/RunEnding.h"

namespace swaylab {

/// What the foot says of a run.
struct TRunReport {
  TRunEnding Ending = TRunEnding::Completed;  // stopped by Esc, or ended by a fault
  bool Continued = false;                     // Continue made these steps, not Run
  std::int64_t StepsMade = 0;                 // by the run in all, from its start
  bool OwnParameters = false;     // the fields or the section changed since the run started
  std::string_view FaultMessage;  // for TRunEnding::Faulted
  std::int64_t FaultStep = -1;    // the step of the fault, -1 for one before the first step
};

/// While the steps are made: "Running 20000001 steps · Esc stops", or for Continue
/// "Continuing with 20000001 more steps · Esc stops".
std::string RunningText(const TRunReport& report, std::int64_t steps);

/// Once they have ended: "Done: 20000001 steps · Ctrl+R continues", "Continued: 40000002 steps
/// in all · …", "Stopped at step N · …" (N the last step made, counted from 0) or "Ended by a
/// fault: …" with the error box's text.
std::string RunEndText(const TRunReport& report);

/// The same for a run of the pendulum's equation, which names its engine and the simulated
/// seconds: "Running 2000 s of the pendulum's equation, RK4 at 600 steps a period · Esc stops",
/// "Done: 2000 s of …", "Stopped: … · Run starts again", or "Ended by a fault at equation step
/// N: …" (the equation's own step).
std::string EquationRunningText(const TEngineSettings& engine, long double seconds);
std::string EquationRunEndText(const TRunReport& report, const TEngineSettings& engine,
                               long double seconds);
/// Continue after a run of the equation, which makes whole runs only.
std::string EquationRunCannotGoOnText();

/// Continue before any run, or after a Run whose fields did not convert.
std::string NoRunToContinueText();
/// Continue after a fault.
std::string FaultedRunCannotGoOnText();

/// True where the cosine test's band |cos(phase) - cos(position)| < 0.000001 holds the flat
/// phase k pi itself (1 - |cos position| < 0.000001, within about 0.0014 rad of 0, pi, 2 pi,
/// ...): every crossing then gives one run of steps around k pi, as at 0 and pi. Elsewhere the
/// test takes two separate bands, near +position and near -position, each narrower than a step
/// where the cosine is steep.
bool IsFlatSectionPosition(long double position);

/// The note for a position field's text: empty at a flat position, with the exact phase in use,
/// or for a text that does not convert (Run says what is wrong with it); otherwise one line
/// that says what the cosine test does there and names the menu item that helps.
std::string SectionNoteText(std::string_view positionText, bool exactPhase);

}  // namespace swaylab
