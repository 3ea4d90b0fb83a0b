/*
 * Measures a grid of labels in two independent ways: by the mix of labels within boxes, and by how
 * often a label changes at growing distances along a row. Both only compare labels for equality,
 * so the numbering of the attractors does not affect the results.
 */
#include "BasinDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace swaylab {

TBasinEntropy BasinEntropy(std::span<const std::int16_t> labels, int cells, int box) {
  TBasinEntropy result;
  double sum = 0, boundarySum = 0;
  std::vector<std::int16_t> inBox;
  for (int top = 0; top + box <= cells; top += box) {
    for (int left = 0; left + box <= cells; left += box) {
      inBox.clear();
      for (int j = top; j < top + box; ++j)
        for (int i = left; i < left + box; ++i)
          inBox.push_back(labels[static_cast<std::size_t>(j) * cells + i]);
      // Sorting brings equal labels together, so each run below is one outcome and its length the
      // count.
      std::sort(inBox.begin(), inBox.end());
      double entropy = 0;
      int kinds = 0;
      for (std::size_t k = 0; k < inBox.size();) {
        std::size_t same = k;
        while (same < inBox.size() && inBox[same] == inBox[k]) ++same;
        const double p = static_cast<double>(same - k) / static_cast<double>(inBox.size());
        // A box of 25 cells split 20 to 5 gives -0.8 ln 0.8 - 0.2 ln 0.2 = 0.50.
        entropy -= p * std::log(p);
        ++kinds;
        k = same;
      }
      ++result.Boxes;
      sum += entropy;
      if (kinds > 1) {
        ++result.BoundaryBoxes;
        boundarySum += entropy;
      }
    }
  }
  if (result.Boxes > 0) result.Basin = sum / static_cast<double>(result.Boxes);
  if (result.BoundaryBoxes > 0)
    result.Boundary = boundarySum / static_cast<double>(result.BoundaryBoxes);
  return result;
}

TUncertainty BasinUncertainty(std::span<const std::int16_t> labels, int cells) {
  TUncertainty result;
  const auto at = [&](int i, int j) { return labels[static_cast<std::size_t>(j) * cells + i]; };
  // 64 cells give distances 1, 2 and 4; fewer than 16 give none, and so an exponent of NaN.
  for (int distance = 1; distance <= cells / 16; distance *= 2) {
    std::int64_t uncertain = 0, counted = 0;
    for (int j = 0; j < cells; ++j)
      for (int i = distance; i + distance < cells; ++i) {
        ++counted;
        // Adds 1 when either neighbour differs, and still 1 when both do.
        uncertain += at(i - distance, j) != at(i, j) || at(i + distance, j) != at(i, j);
      }
    if (counted > 0)
      result.Fractions.push_back(
          {distance, static_cast<double>(uncertain) / static_cast<double>(counted)});
  }
  // The least-squares slope of log f against log ε; ε in cells, as only the slope counts.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const TUncertainFraction& f : result.Fractions) {
    // A fraction of 0 has no logarithm.
    if (!(f.Fraction > 0)) continue;
    const double x = std::log(static_cast<double>(f.Distance)), y = std::log(f.Fraction);
    n += 1;
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  // Fractions of 0.1 at distance 1 and 0.2 at 2 give slope 1 and dimension 1. A single point would
  // make the denominator 0.
  result.Exponent =
      n >= 2 ? (n * sxy - sx * sy) / (n * sxx - sx * sx) : std::numeric_limits<double>::quiet_NaN();
  result.Dimension = 2 - result.Exponent;
  return result;
}

}  // namespace swaylab
