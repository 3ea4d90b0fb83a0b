/// \brief Measures of how intricate a basin's boundaries are: the basin entropy and boundary
/// basin entropy (Daza et al. 2016), and the uncertainty exponent with the boundary's dimension
/// (Grebogi, McDonald, Ott and Yorke 1983).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace swaylab {

/// The boxes' side in cells, for the entropies.
inline constexpr int kEntropyBox = 5;

struct TBasinEntropy {
  double Basin = 0;     // Sb: the mean over boxes of the Gibbs entropy of the labels in the box
  double Boundary = 0;  // Sbb: the same over the boxes with more than one label (0 without any)
  std::int64_t Boxes = 0, BoundaryBoxes = 0;
};

/// The entropies of a cells × cells grid of labels (row-major), in boxes of box × box cells
/// laid from the corner (cells that fill no whole box are left out). Each label, the
/// unresolved one too, counts as an outcome. Sbb above ln 2 tells a fractal boundary.
TBasinEntropy BasinEntropy(std::span<const std::int16_t> labels, int cells, int box = kEntropyBox);

/// One point of the uncertainty: starts whose label differs from a start `distance` cells
/// left or right of them, among the starts that have both.
struct TUncertainFraction {
  int Distance = 0;  // in cells across
  double Fraction = 0;
};

struct TUncertainty {
  /// At distances 1, 2, 4, ... up to a sixteenth of the grid: far enough from its edges that
  /// the starts left out there do not bend the slope.
  std::vector<TUncertainFraction> Fractions;
  /// α, the slope of log f against log ε over the fractions above 0 (NaN from fewer than
  /// two), and the boundary's dimension 2 − α.
  double Exponent = 0;
  double Dimension = 0;
};

TUncertainty BasinUncertainty(std::span<const std::int16_t> labels, int cells);

}  // namespace swaylab
