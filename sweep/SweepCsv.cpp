/*
 * Composes a sweep's CSV lines by putting a value cell before the section's or the measures'
 * columns.
 */
#include "SweepCsv.h"

#include "runtime/NumberText.h"
#include "sim/SectionRows.h"

namespace swaylab {

std::string SweepRowsHeader() { return "value," + SectionCsvHeader(); }

std::string SweepValueCell(std::string_view valueText) { return WithDecimalPoint(valueText) + ','; }

std::string SweepMeasuresHeader() { return "value," + MeasuresCsvHeader(); }

void AppendSweepMeasuresRow(std::string& text, std::string_view valueText,
                            const std::optional<TRunMeasures>& measures) {
  text += SweepValueCell(valueText);
  // A value without measures still gets its row, so the file keeps one row per value appended.
  AppendMeasuresRow(text, measures ? *measures : NoMeasures());
}

}  // namespace swaylab
