#include "DiagramResults.h"

#include <cmath>
#include <limits>

#include "platform/runtime/FloatFaults.h"
#include "platform/runtime/NumberText.h"

namespace swaylab {
namespace {

/// The range a diagram starts from: the reduced angle's turn, or the angular velocities of
/// most regimes of this pendulum; a column beyond it widens it.
TVerticalRange InitialRange(TVertical vertical) {
  return vertical == TVertical::Theta ? TVerticalRange{-3.2, 3.2} : TVerticalRange{-4, 4};
}

}  // namespace

TDiagramResults::TDiagramResults(const TDiagramSettings& settings, int levels,
                                 std::size_t rowsInMemory)
    : settings_(settings),
      values_(settings),
      points_(levels, InitialRange(settings.Vertical), settings.VerticalRange),
      rows_(rowsInMemory) {}

void TDiagramResults::Add(const TValueResult& result) {
  TValueSummary summary;
  const std::string text = values_.Text(Done());
  try {
    summary.Value = static_cast<double>(StrToFloat(text));
  } catch (const ERuntimeError&) {
    summary.Value = std::numeric_limits<double>::quiet_NaN();
  }
  summary.Measures = result.Measures;
  summary.Fault = result.Fault;
  const bool theta = settings_.Vertical == TVertical::Theta;
  bool kept = true;
  points_.AddColumn(
      [&](auto&& visit) {
        kept = result.Rows.ForEachRow([&](const TSectionStep& step) {
          visit(theta ? step.ThetaPlot : step.Omega);
          return true;
        });
      },
      result.Fault.empty());
  if (kept) {
    result.Rows.ForEachRow([&](const TSectionStep& step) {
      rows_.Add(step);
      return true;
    });
    summary.Rows = result.Rows.Size();
  } else if (valueRowsError_.empty()) {
    valueRowsError_ = "the rows of the value " + WithDecimalPoint(text) +
                      " could not be kept: " + result.Rows.Error();
  }
  summaries_.push_back(std::move(summary));
}

std::string TDiagramResults::RowsError() const {
  if (!valueRowsError_.empty()) return valueRowsError_;
  if (!rows_.Error().empty()) return "the rows could not be kept: " + rows_.Error();
  return {};
}

std::string TDiagramResults::MeasuresCsv() const {
  std::string text = "value," + MeasuresCsvHeader();
  for (std::size_t k = 0; k < summaries_.size(); ++k) {
    // Every value converts here (the fixed fields were checked before the first value ran),
    // so every value has its measures.
    if (!summaries_[k].Measures) continue;
    text += WithDecimalPoint(values_.Text(static_cast<int>(k)));
    text += ',';
    AppendMeasuresRow(text, *summaries_[k].Measures);
  }
  return text;
}

}  // namespace swaylab
