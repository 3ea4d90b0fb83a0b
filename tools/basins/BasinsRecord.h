/// \brief What swaylab-basins writes besides its picture: the labels as CSV and the record of
/// the basin as JSON.
#pragma once

#include <string>

#include "BasinsOptions.h"
#include "basins/Basin.h"
#include "basins/BasinDiagnostics.h"
#include "runtime/OutputFile.h"
#include "sim/RunMetadata.h"

namespace swaylab {

/// The diagnostics of a computed basin.
struct TBasinDiagnostics {
  TBasinEntropy Entropy;
  TUncertainty Uncertainty;
};
TBasinDiagnostics DiagnoseBasin(const TBasin& basin);

/// Writes "theta0,omega0,label" and one row per start, row-major with θ0 fastest, into the
/// file: the error of the write, "" when it wrote everything.
std::string WriteBasinLabels(TOutputFile& file, const TBasin& basin);

/// The record: the fixed parameters' texts, the options, the command that makes the same
/// basin, and the members "attractors" and "diagnostics".
TRunMetadata BasinRecord(const TBasinsOptions& options, const TBasin& basin,
                         const TBasinDiagnostics& diagnostics);

}  // namespace swaylab
