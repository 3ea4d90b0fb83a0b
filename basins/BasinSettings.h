/// \brief What a basin of attraction is computed from: the fixed parameters, the grid of starts
/// and the rules by which a start is said to have settled.
#pragma once

#include "ode/Engine.h"
#include "runtime/FloatFaults.h"
#include "sim/RunParameters.h"

namespace swaylab {

/// The grid's default extent: θ0 across one turn, ω0 up.
inline constexpr double kBasinThetaLow = -3.141592653589793;
inline constexpr double kBasinThetaHigh = 3.141592653589793;
inline constexpr double kBasinOmegaLow = -4;
inline constexpr double kBasinOmegaHigh = 4;
/// The most starts across (and up) a grid: 10⁸ starts already take days, and their labels
/// 200 MB.
inline constexpr int kMostBasinCells = 10000;
inline constexpr int kDefaultBasinCells = 200;
inline constexpr int kDefaultMaxPeriods = 1000;
/// The longest period (in drive periods) that counts as an attractor.
inline constexpr int kMostAttractorPeriod = 16;
/// Section points that repeat within this (radians, radians per second) have settled.
inline constexpr double kSettleTolerance = 1e-6;
/// The cycles in a row that must repeat, their differences shrinking. Repeating alone is not
/// enough: a start that lands very near the stable manifold of an unstable periodic orbit (a
/// saddle, on the basins' boundary) lingers by it and repeats its cycles as closely as an
/// attractor's, but there the differences grow, by the saddle's unstable multiplier each cycle,
/// while by an attractor they shrink.
inline constexpr int kSettleCycles = 4;
/// A cycle whose differences are below this is the arithmetic's own noise: settled.
inline constexpr double kSettleNoise = 1e-12;

struct TBasinSettings {
  /// The drive's frequency, the section's position, q and g; the starts and the run's length
  /// come from the grid and MaxPeriods.
  TRunParameters Parameters;
  int StepsPerPeriod = kDefaultStepsPerPeriod;
  int Cells = kDefaultBasinCells;  // starts across and up
  double ThetaLow = kBasinThetaLow, ThetaHigh = kBasinThetaHigh;
  double OmegaLow = kBasinOmegaLow, OmegaHigh = kBasinOmegaHigh;
  int MaxPeriods = kDefaultMaxPeriods;
};

/// Settings the basin cannot be computed with.
class EBasinError : public ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

/// Throws EBasinError (or the engine's EEngineError) for a grid of no or too many cells, an
/// empty, inverted or infinite range, no periods, q <= 0 or any value that is not finite, or a
/// drive frequency of 0.
void CheckBasinSettings(const TBasinSettings& settings);

/// The start of cell (i, j), i across from ThetaLow, j up from OmegaLow: the cell's centre.
/// A start is the state at the section's phase (at t = 0 for position 0).
double StartTheta(const TBasinSettings& settings, int i);
double StartOmega(const TBasinSettings& settings, int j);

}  // namespace swaylab
