/// \brief A parameter plane computed beside the window: the sweep engine runs the points on
/// worker threads, and the window's thread keeps their results as they are ready.
#pragma once

#include <memory>

#include "ode/Engine.h"
#include "sweep/DrainedComputation.h"
#include "sweep/Plane.h"

namespace swaylab {

/// The plane's points drained into its results on the window's thread (TDrainedComputation).
class TPlaneComputation {
 public:
  using TClock = TDrainedComputation::TClock;

  /// Checks the settings (EPlaneError, ESecondAxisError, ESweepBoundError, EFieldError) and
  /// starts at once on `threads` worker threads (every usable processor when 0).
  TPlaneComputation(const TPlaneSettings& settings, int threads);
  TPlaneComputation(const TPlaneComputation&) = delete;
  TPlaneComputation& operator=(const TPlaneComputation&) = delete;
  ~TPlaneComputation();

  /// Drain, Stop, Ended, Stopped, Fraction and Elapsed: as TDrainedComputation's.
  bool Drain(TClock::time_point until) { return drained_.Drain(until); }
  void Stop() { drained_.Stop(); }
  bool Ended() const { return drained_.Ended(); }
  bool Stopped() const { return drained_.Stopped(); }
  double Fraction() const { return drained_.Fraction(); }
  double Elapsed() const { return drained_.Elapsed(); }
  std::size_t Done() const { return results_->Done(); }
  std::size_t Count() const { return plane_->Points(); }

  const TCheckedPlane& Plane() const { return *plane_; }
  const TPlaneResults& Results() const { return *results_; }
  const TEngineSettings& Engine() const { return plane_->Settings().Across.Engine; }

 private:
  std::unique_ptr<const TCheckedPlane> plane_;
  std::unique_ptr<TPlaneResults> results_;
  // Last: it ends the workers, which read the plane, before the plane and results go.
  TDrainedComputation drained_;
};

}  // namespace swaylab
