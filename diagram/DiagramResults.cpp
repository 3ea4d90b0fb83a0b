#include "DiagramResults.h"

namespace swaylab {
namespace {

/// The range a diagram starts from: the reduced angle's turn, or the angular velocities of
/// most regimes of this pendulum; a column beyond it widens it.
TVerticalRange InitialRange(TVertical vertical) {
  return vertical == TVertical::Theta ? TVerticalRange{-3.2, 3.2} : TVerticalRange{-4, 4};
}

}  // namespace

TDiagramResults::TDiagramResults(const TDiagramSettings& settings, int levels, TRowKeeping keeping)
    : settings_(settings),
      sweep_(CheckDiagramSettings(settings), keeping),
      points_(levels, InitialRange(settings.Vertical), settings.VerticalRange) {}

void TDiagramResults::Add(const TValueResult& result) {
  const bool theta = settings_.Vertical == TVertical::Theta;
  points_.AddColumn(
      [&](auto&& visit) {
        result.Rows.ForEachRow([&](const TSectionStep& step) {
          visit(theta ? step.ThetaPlot : step.Omega);
          return true;
        });
      },
      result.Fault.empty());
  sweep_.Add(result);
}

}  // namespace swaylab
