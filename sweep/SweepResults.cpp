/*
 * Collects a sweep's results in value order and turns them into summaries, stored rows and the
 * measures' CSV. A value's index is the number of summaries already held, so results must be added
 * in sequence. Row failures are remembered, and RowsError then blocks the rows' CSV.
 */
#include "SweepResults.h"

#include <limits>

#include "runtime/FloatFaults.h"
#include "runtime/NumberText.h"

namespace swaylab {

TSweepResults::TSweepResults(TCheckedSweep sweep, TRowKeeping keeping, std::size_t rowsInMemory)
    : sweep_(std::move(sweep)) {
  if (keeping == TRowKeeping::Kept) rows_.emplace(rowsInMemory);
}

void TSweepResults::Add(const TValueResult& result) {
  TValueSummary summary;
  const std::string text = sweep_.Text(Done());
  try {
    summary.Value = static_cast<double>(StrToFloat(text));
  } catch (const ERuntimeError&) {
    // NaN lets a value that does not convert still take its place, keeping later indices aligned.
    summary.Value = std::numeric_limits<double>::quiet_NaN();
  }
  summary.Measures = result.Measures;
  summary.Fault = result.Fault;
  summary.FaultStep = result.FaultStep;
  const bool kept = !rows_ || result.Rows.ForEachRow([&](const TSectionStep& step) {
    rows_->Add(step);
    return true;
  });
  // The count is set only when every row was copied or none is stored; otherwise it stays 0 and
  // the first error is retained.
  if (kept)
    summary.Rows = result.Rows.Size();
  else if (valueRowsError_.empty())
    valueRowsError_ = "the rows of the value " + WithDecimalPoint(text) +
                      " could not be kept: " + result.Rows.Error();
  summaries_.push_back(std::move(summary));
}

std::string TSweepResults::RowsError() const {
  if (!rows_) return "the rows were not kept";
  if (!valueRowsError_.empty()) return valueRowsError_;
  if (!rows_->Error().empty()) return "the rows could not be kept: " + rows_->Error();
  return {};
}

std::string TSweepResults::MeasuresCsv() const {
  std::string text = SweepMeasuresHeader();
  for (std::size_t k = 0; k < summaries_.size(); ++k)
    AppendSweepMeasuresRow(text, sweep_.Text(static_cast<int>(k)), summaries_[k].Measures);
  return text;
}

}  // namespace swaylab
