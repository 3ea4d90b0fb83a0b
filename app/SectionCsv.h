/// \brief The window's section rows as a CSV file, every row or one per crossing, and where the
/// record of how they were made goes.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "sim/SectionRows.h"

namespace swaylab {

/// Hands `write` the CSV text of the rows in pieces of about a megabyte: every row, or with
/// `perCrossing` the middle row of each run of consecutive steps, as swaylab-section
/// --per-crossing writes them. Returns false when `write` does or a kept row could not be read
/// back (the store's Error() then says why).
bool WriteSectionCsv(const TSectionRowStore& rows, bool perCrossing,
                     const std::function<bool(const std::string&)>& write);

/// The record's path beside the rows': NAME.json for NAME.csv (any case of ".csv"), and the
/// whole name followed by ".json" otherwise.
QString RecordPathBeside(const QString& csvPath);

}  // namespace swaylab
