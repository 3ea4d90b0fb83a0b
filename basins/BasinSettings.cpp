/*
 * Rejects settings that a basin cannot be computed from, and maps grid indices to the angle and
 * speed of a start. Both coordinates go through one cell-centre formula, which relies on the
 * finite range and the count of at least 1 that the check establishes.
 */
#include "BasinSettings.h"

#include <cmath>
#include <string>

#include "ode/DriveGrid.h"

namespace swaylab {
namespace {

void CheckRange(const char* name, double low, double high) {
  if (!std::isfinite(low) || !std::isfinite(high))
    throw EBasinError(std::string("the range of ") + name + " must be finite");
  if (!(low < high))
    throw EBasinError(std::string("the range of ") + name +
                      " must run from a lower to a higher value");
  // Two finite bounds can still overflow when subtracted: −1e308 and 1e308 differ by 2e308, which
  // a double holds as infinity.
  if (!std::isfinite(high - low))
    throw EBasinError(std::string("the range of ") + name + " is too wide to divide");
}

/// The centre of cell `index` of `count` across [low, high], formed the same way everywhere.
double CellCentre(double low, double high, int count, int index) {
  // The half puts starts inside the range, not on its bounds: for −4 to 4 in 200 cells, index 0
  // gives −3.98 and index 199 gives 3.98.
  return low + (high - low) * ((index + 0.5) / count);
}

}  // namespace

void CheckBasinSettings(const TBasinSettings& s) {
  if (s.Cells < 1 || s.Cells > kMostBasinCells)
    throw EBasinError("the grid must have from 1 to " + std::to_string(kMostBasinCells) +
                      " starts across");
  CheckRange("theta0", s.ThetaLow, s.ThetaHigh);
  CheckRange("omega0", s.OmegaLow, s.OmegaHigh);
  if (s.MaxPeriods < 1) throw EBasinError("the starts need at least one drive period");
  const TRunParameters& p = s.Parameters;
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(p.QualityFactor > 0) || !std::isfinite(p.QualityFactor))
    throw EBasinError("the quality factor must be a finite number above 0");
  if (!std::isfinite(p.ForceAmplitude)) throw EBasinError("the force amplitude must be finite");
  // Built only for the checks in its constructor, then dropped.
  TDriveGrid(p.DriveFrequency, p.SectionPosition, s.StepsPerPeriod);  // throws EEngineError
}

double StartTheta(const TBasinSettings& s, int i) {
  return CellCentre(s.ThetaLow, s.ThetaHigh, s.Cells, i);
}

double StartOmega(const TBasinSettings& s, int j) {
  return CellCentre(s.OmegaLow, s.OmegaHigh, s.Cells, j);
}

}  // namespace swaylab
