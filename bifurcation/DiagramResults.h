/// \brief What a bifurcation diagram keeps of its values, in order: the points drawn, each
/// value's measures and fault, and every section row for saving them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DiagramPoints.h"
#include "DiagramSettings.h"
#include "platform/runtime/NumberText.h"
#include "sim/RunMeasures.h"
#include "sim/SectionRows.h"
#include "sweep/SweepValues.h"

namespace swaylab {

/// One value of the diagram, less its rows.
struct TValueSummary {
  double Value = 0;  // the value's text as the run read it, NaN when it does not convert
  std::optional<TRunMeasures> Measures;
  std::string Fault;       // empty when the run completed
  std::uint64_t Rows = 0;  // section rows (one per crossing when asked)
};

/// The values' rows go into one store, as the main window keeps a run's rows: the first
/// 1,048,576 in memory (48 MiB), the rest in an unnamed temporary file. The diagram itself
/// keeps only its points (TDiagramPoints) and each value's measures.
class TDiagramResults {
 public:
  TDiagramResults(const TDiagramSettings& settings, int levels,
                  std::size_t rowsInMemory = TSectionRowStore::kRowsInMemory);

  /// Keeps the next value's result, in the order of the values.
  void Add(const TValueResult& result);

  const TDiagramSettings& Settings() const { return settings_; }
  const TDiagramValues& Values() const { return values_; }
  const TDiagramPoints& Points() const { return points_; }
  const std::vector<TValueSummary>& Summaries() const { return summaries_; }
  int Done() const { return static_cast<int>(summaries_.size()); }

  /// Hands the rows' CSV, as swaylab-sweep writes it for the same settings ("value," and the
  /// section's columns), to `write` in pieces of about a megabyte; false when `write` fails, or
  /// when rows could not be kept (RowsError() says why, and nothing is written).
  template <class Write>
  bool WriteRowsCsv(Write&& write) const;
  /// The measures' CSV: "value," and the measures' columns, one row per value in order.
  std::string MeasuresCsv() const;
  /// Why rows are missing: a value's rows or the store could not be kept. Empty when none is.
  std::string RowsError() const;

 private:
  TDiagramSettings settings_;
  TDiagramValues values_;
  TDiagramPoints points_;
  std::vector<TValueSummary> summaries_;
  TSectionRowStore rows_;
  std::string valueRowsError_;  // the first value whose rows could not be kept
};

template <class Write>
bool TDiagramResults::WriteRowsCsv(Write&& write) const {
  if (!RowsError().empty()) return false;
  TChunkedText csv(write, "value," + SectionCsvHeader());
  std::size_t value = 0;
  std::uint64_t leftInValue = 0;
  std::string valueText;
  const bool read = rows_.ForEachRow([&](const TSectionStep& step) {
    while (leftInValue == 0) {  // the next value with rows
      leftInValue = summaries_[value].Rows;
      valueText = WithDecimalPoint(values_.Text(static_cast<int>(value))) + ',';
      ++value;
    }
    --leftInValue;
    csv.Text() += valueText;
    AppendSectionRow(csv.Text(), step);
    return csv.Pass();
  });
  return read && csv.Finish();
}

}  // namespace swaylab
