/// \brief A diagram's mapping from values to pixels, and its ticks with their labels, for any
/// finite range: shared by the sweep tool's picture and the bifurcation window.
#pragma once

#include <QString>
#include <utility>

#include "plot/NiceTicks.h"

class QPainter;

namespace swaylab {

/// Maps [XLow, XHigh] across from Left to Right and [YLow, YHigh] up from Bottom to Top.
/// Differences are formed in halves: the same to the bit, and finite for a range as wide as
/// doubles go.
struct TDiagramScale {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  double XLow = 0, XHigh = 1, YLow = 0, YHigh = 1;

  double ToX(double x) const {
    return Left + (x / 2 - XLow / 2) / (XHigh / 2 - XLow / 2) * (Right - Left);
  }
  double ToY(double y) const {
    return Bottom - (y / 2 - YLow / 2) / (YHigh / 2 - YLow / 2) * (Bottom - Top);
  }
  /// The values at a pixel position: the inverse of ToX and ToY.
  double XAt(double x) const {
    return (XLow / 2 + (x - Left) / (Right - Left) * (XHigh / 2 - XLow / 2)) * 2;
  }
  double YAt(double y) const {
    return (YLow / 2 + (Bottom - y) / (Bottom - Top) * (YHigh / 2 - YLow / 2)) * 2;
  }
};

/// A tick's label with as many decimals as the step between ticks needs (0.25 apart: "0.75");
/// huge values in exponent form with as many digits as the step needs ("-7.5e+307").
QString TickText(double value, double step);

/// The step that decides the labels' digits: the distance of the first two ticks as drawn.
double TickStep(const TTicks& ticks);

/// The range shown for [low, high]: a single value or an empty range gets room around it.
std::pair<double, double> ShownRange(double low, double high);

/// Round ticks across, below Bottom: marks `mark` pixels long, labels centred `gap` pixels
/// below the frame, in the painter's font and pen. Returns the ticks drawn.
TTicks DrawTicksAcross(QPainter& painter, const TDiagramScale& scale, int count, int mark = 6,
                       int gap = 8);

/// Round ticks up, left of Left: marks `mark` pixels long, labels ending `gap` pixels left of
/// the frame.
TTicks DrawTicksUp(QPainter& painter, const TDiagramScale& scale, int count, int mark = 6,
                   int gap = 10);

}  // namespace swaylab
