/// \brief What a parameter plane is: two parameters varied over ranges in equal steps, the first
/// fastest, the other fields' texts and how each point runs; checked once before any point runs.
#pragma once
#include <cstddef>
#include <string>

#include "SweepSettings.h"

namespace swaylab {

struct TPlaneSettings {
  /// The first axis (across, varying fastest) and every fixed field's text.
  TSweepSettings Across;
  /// The second axis (up).
  TParameterField Varied2 = TParameterField::DriveFrequency;
  std::string From2, To2;
  int Count2 = 100;
  /// Continuation: the points in chains along the axis whose values do not share the drive's
  /// grid (TPlaneOrder), from its first value to its last, each point after a chain's first
  /// starting from the state at the drive's phase 0 that the point before it hands on. Only on
  /// the equation. Off: every point from the fixed start (θ0, ω0).
  bool Continuation = false;
};

/// The most points of a plane (2048 × 2048): each point's result takes 112 bytes (470 MB at most).
inline constexpr std::size_t kMaxPlanePoints = std::size_t{1} << 22;

/// Why a plane cannot be formed.
enum class TPlaneRefusal { SameParameter, TooManyPoints, ContinuationOnMap };

/// A plane that cannot be formed: the same parameter on both axes, too many points, or
/// continuation on the map.
class EPlaneError : public ERuntimeError {
 public:
  EPlaneError(TPlaneRefusal refusal, const std::string& message)
      : ERuntimeError(message), refusal_(refusal) {}
  TPlaneRefusal Refusal() const { return refusal_; }

 private:
  TPlaneRefusal refusal_;
};

/// A bound or the step of the second axis that does not convert.
class ESecondAxisError : public ESweepBoundError {
 public:
  using ESweepBoundError::ESweepBoundError;
};

/// A plane whose settings convert. Point p is (i, j) with i = p % Count(), j = p / Count().
class TCheckedPlane {
 public:
  /// Checks the axes (EPlaneError when both vary the same parameter), the second's range
  /// (ESecondAxisError), the first axis and the fixed fields as a sweep checks them
  /// (ESweepBoundError, EFieldError), then the number of points (EPlaneError beyond
  /// kMaxPlanePoints) and continuation's engine (EPlaneError on the map).
  explicit TCheckedPlane(const TPlaneSettings& settings);

  const TPlaneSettings& Settings() const { return settings_; }
  const TCheckedSweep& Across() const { return across_; }
  int Count() const { return across_.Count(); }
  int Count2() const { return up_.Count(); }
  const TSweepRange& Range2() const { return up_; }
  std::size_t Points() const { return static_cast<std::size_t>(Count()) * Count2(); }
  /// The values' texts on each axis.
  std::string Text(int i) const { return across_.Text(i); }
  std::string Text2(int j) const { return up_.Text(j); }
  /// The ten texts of point p's run.
  TFieldTexts Texts(std::size_t point) const;

 private:
  TPlaneSettings settings_;
  TSweepRange up_;
  TCheckedSweep across_;
};

}  // namespace swaylab
