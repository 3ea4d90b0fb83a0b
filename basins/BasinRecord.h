/// \brief What a basin writes besides its picture: the labels as CSV and the record of the basin
/// as JSON, the same from swaylab-basins, the basins window and the Python module.
#pragma once

#include <string>
#include <string_view>

#include "Basin.h"
#include "BasinDiagnostics.h"
#include "runtime/OutputFile.h"
#include "sim/RunMetadata.h"

namespace swaylab {

inline constexpr std::string_view kBasinsToolName = "swaylab-basins";

/// The fixed parameters a basin takes; the starts and the steps come from its grid.
inline constexpr TParameterField kBasinFields[] = {
    TParameterField::DriveFrequency, TParameterField::SectionPosition,
    TParameterField::QualityFactor, TParameterField::ForceAmplitude};

/// The grid's ranges as given, with "." as the decimal point, for the record.
struct TBasinRangeTexts {
  std::string ThetaLow, ThetaHigh, OmegaLow, OmegaHigh;
};

/// The text of a range's bound that was not given: every digit, so that the record's command
/// makes the same grid.
std::string BasinBoundText(double bound);

/// The diagnostics of a computed basin.
struct TBasinDiagnostics {
  TBasinEntropy Entropy;
  TUncertainty Uncertainty;
};
TBasinDiagnostics DiagnoseBasin(const TBasin& basin);

/// Writes "theta0,omega0,label" and one row per start, row-major with θ0 fastest, into the
/// file: the error of the write, "" when it wrote everything.
std::string WriteBasinLabels(TOutputFile& file, const TBasin& basin);

/// The record: the fixed parameters' texts (`texts`, as read), the options, the swaylab-basins
/// command that makes the same basin, and the members "attractors" and "diagnostics".
TRunMetadata BasinRecord(const TFieldTexts& texts, const TBasinRangeTexts& ranges,
                         const TBasin& basin, const TBasinDiagnostics& diagnostics);

}  // namespace swaylab
