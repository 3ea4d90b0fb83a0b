/// \brief A computed basin of attraction: one label per start and the attractors they name.
#pragma once

#include <cstdint>
#include <vector>

#include "Attractor.h"
#include "BasinSettings.h"

namespace swaylab {

/// The label of a start that did not settle within the periods allowed.
inline constexpr std::int16_t kUnresolved = -1;
/// The most attractors one basin tells apart.
inline constexpr int kMostAttractors = 32767;

struct TBasinAttractor {
  int Label = 0;
  TAttractorOrbit Orbit;
  std::int64_t Starts = 0;  // the starts that settled on it
};

struct TBasin {
  TBasinSettings Settings;
  /// Row-major, θ0 fastest: Labels[j * Cells + i] for start (i, j); an attractor's label or
  /// kUnresolved.
  std::vector<std::int16_t> Labels;
  /// In label order: by rotation, then period, then smallest section point.
  std::vector<TBasinAttractor> Attractors;
  std::int64_t Unresolved = 0;
  std::int64_t Periods = 0;  // drive periods run, over all starts
  bool Complete = false;     // false when stopped before every start ended

  std::int64_t StartCount() const { return static_cast<std::int64_t>(Labels.size()); }
  /// The share of the starts that settled on the attractor.
  double Share(const TBasinAttractor& attractor) const {
    return static_cast<double>(attractor.Starts) / static_cast<double>(StartCount());
  }
};

}  // namespace swaylab
