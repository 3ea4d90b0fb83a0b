/// \brief A sweep's results kept in the order of its values, for a face that shows and saves
/// them later: each value's summary, and every section row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SweepCsv.h"
#include "SweepSettings.h"
#include "SweepValues.h"
#include "sim/RunMeasures.h"
#include "sim/SectionRows.h"

namespace swaylab {

/// One value of a sweep, less its rows.
struct TValueSummary {
  double Value = 0;  // the value's text as the run read it, NaN when it does not convert
  std::optional<TRunMeasures> Measures;
  std::string Fault;            // empty when the run completed
  std::int64_t FaultStep = -1;  // the step of the fault (TValueResult::FaultStep)
  std::uint64_t Rows = 0;       // section rows (one per crossing when asked)
};

/// Whether a sweep's results keep the values' rows, for saving them later, or only count them:
/// for a face that writes the rows as they come (swaylab-sweep) and keeps the rest.
enum class TRowKeeping { Kept, CountedOnly };

/// The values' rows go into one store, as the main window keeps a run's rows: the first
/// 1,048,576 in memory (48 MiB), the rest in an unnamed temporary file.
class TSweepResults {
 public:
  explicit TSweepResults(TCheckedSweep sweep, TRowKeeping keeping = TRowKeeping::Kept,
                         std::size_t rowsInMemory = TSectionRowStore::kRowsInMemory);

  /// Keeps the next value's result, in the order of the values.
  void Add(const TValueResult& result);

  const TCheckedSweep& Sweep() const { return sweep_; }
  const std::vector<TValueSummary>& Summaries() const { return summaries_; }
  int Done() const { return static_cast<int>(summaries_.size()); }

  /// Hands the rows' CSV, as swaylab-sweep writes it for the same settings, to `write` in
  /// pieces of about a megabyte; false when `write` fails, or when rows could not be kept
  /// (RowsError() says why, and nothing is written).
  template <class Write>
  bool WriteRowsCsv(Write&& write) const;
  /// The measures' CSV, as swaylab-sweep --measures writes it: one row per value in order.
  std::string MeasuresCsv() const;
  /// Why rows are missing: a value's rows or the store could not be kept, or none was to be
  /// kept. Empty when none is.
  std::string RowsError() const;

 private:
  TCheckedSweep sweep_;
  std::vector<TValueSummary> summaries_;
  std::optional<TSectionRowStore> rows_;  // none when the rows are only counted
  std::string valueRowsError_;            // the first value whose rows could not be kept
};

template <class Write>
bool TSweepResults::WriteRowsCsv(Write&& write) const {
  if (!RowsError().empty()) return false;
  TChunkedText csv(write, SweepRowsHeader());
  std::size_t value = 0;
  std::uint64_t leftInValue = 0;
  std::string valueCell;
  const bool read = rows_->ForEachRow([&](const TSectionStep& step) {
    while (leftInValue == 0) {  // the next value with rows
      leftInValue = summaries_[value].Rows;
      valueCell = SweepValueCell(sweep_.Text(static_cast<int>(value)));
      ++value;
    }
    --leftInValue;
    csv.Text() += valueCell;
    AppendSectionRow(csv.Text(), step);
    return csv.Pass();
  });
  return read && csv.Finish();
}

}  // namespace swaylab
