/// \brief A sweep's CSV files, as every face writes them: the rows ("value," and the section's
/// columns) and the measures ("value," and the measures' columns), one value after another.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/RunMeasures.h"

namespace swaylab {

/// The rows' header line.
std::string SweepRowsHeader();
/// The first cell of each of a value's rows: its text with "." as the decimal point, and ",".
std::string SweepValueCell(std::string_view valueText);

/// The measures' header line.
std::string SweepMeasuresHeader();
/// A value's measures row (NoMeasures() when it has none).
void AppendSweepMeasuresRow(std::string& text, std::string_view valueText,
                            const std::optional<TRunMeasures>& measures);

}  // namespace swaylab
