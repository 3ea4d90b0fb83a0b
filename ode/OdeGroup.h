/// \brief Runs of the equation advanced together in lanes: each gives the same rows, fault and
/// measures as it gives alone, on any path.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "sim/RunEnding.h"
#include "sim/RunMeasures.h"
#include "sim/RunObserver.h"
#include "sim/RunParameters.h"

namespace swaylab {

/// One run: its parameters, the observer of its rows and progress (none when null), whether
/// it measures its Lyapunov exponents, period and verdict, and whether it hands on its state at
/// the drive's phase 0 (TOdeRunEnd::HandedOn).
struct TOdeRun {
  TRunParameters Parameters;
  TRunObserver* Observer = nullptr;
  bool Measure = false;
  bool HandOn = false;
};

/// A state of the pendulum at the drive's phase 0: a start for a run from t = 0.
struct TOdeState {
  double Theta = 0;  // as the integrator holds it, reduced to one turn after the first step
  double Omega = 0;
};

/// How one run ended, and its measures when asked for (of its whole periods up to the end, the
/// stop or the fault).
struct TOdeRunEnd {
  TRunEnding Ending = TRunEnding::Completed;
  std::string Fault;            // the fault's message, when Faulted
  std::int64_t FaultStep = -1;  // the integrator's step in which the fault came
  std::optional<TRunMeasures> Measures;
  /// For a run that hands on and completed: its state at the end of its last whole drive
  /// period (step TotalSteps / StepsPerPeriod × StepsPerPeriod, a multiple of the grid's period
  /// whatever the frequency), or its start when it ran less than one period.
  std::optional<TOdeState> HandedOn;
};

/// Told of each run as it leaves the group, with its index in the runs.
using TOdeRunEnded = std::function<void(std::size_t run, TOdeRunEnd&& end)>;

/// The most runs that go through the lanes together; a sweep gives a thread groups this wide.
inline constexpr int kOdeGroupWidth = 64;

/// Integrates every run's equation at `stepsPerPeriod` steps per drive period (TDriveGrid) for
/// TotalSteps × 0.0001 s from (θ0, ω0) as given, and hands each observer one row per drive
/// period at the section's phase from SkippedSteps × 0.0001 s on: the step's index, its exact
/// time, θ, ω, the reduced angle and the pixel. Runs that share the drive's frequency and
/// position run in the same lanes. A step that leaves θ or ω not finite is the run's fault:
/// "Floating point division by zero" for q = 0, "Invalid floating point operation" from a start
/// that is not a number, else "Floating point overflow" (a runaway). So is a row whose pixel
/// cannot be formed (as for the map) or an ERuntimeError of its observer. The other runs go
/// on. A drive frequency of 0 cannot be laid on a grid: the run ends faulted at step 0 with
/// EEngineError's message. The stop token is looked at once a period.
std::vector<TOdeRunEnd> RunOdeGroup(std::span<const TOdeRun> runs, int stepsPerPeriod,
                                    std::stop_token stop = {}, const TOdeRunEnded& ended = {});

/// One run alone: RunOdeGroup of one.
TOdeRunEnd RunOde(const TRunParameters& params, int stepsPerPeriod, TRunObserver& observer,
                  std::stop_token stop = {}, bool measure = false);

}  // namespace swaylab
