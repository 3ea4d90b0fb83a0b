/// \brief A parameter plane computed beside the window: the sweep engine runs the points on
/// worker threads, and the window's thread keeps their results as they are ready.
#pragma once

#include <chrono>
#include <memory>

#include "ode/Engine.h"
#include "sweep/Plane.h"
#include "sweep/SweepProgress.h"

namespace swaylab {

/// Lives on the window's thread, which owns the results: the workers only run points.
class TPlaneComputation {
 public:
  using TClock = std::chrono::steady_clock;

  /// Checks the settings (EPlaneError, ESecondAxisError, ESweepBoundError, EFieldError) and
  /// starts at once on `threads` worker threads (every usable processor when 0).
  TPlaneComputation(const TPlaneSettings& settings, int threads);
  TPlaneComputation(const TPlaneComputation&) = delete;
  TPlaneComputation& operator=(const TPlaneComputation&) = delete;
  ~TPlaneComputation();

  /// Keeps the points finished since, without waiting, until none is ready or `until` has come
  /// (after one point at least). True when it stopped for the time.
  bool Drain(TClock::time_point until);
  /// Ends the computation: the points running stop, and every worker has ended on return. The
  /// points kept stay; one that the stop cut short is not kept, nor any after it.
  void Stop();
  bool Ended() const { return ended_; }
  bool Stopped() const { return stopped_; }
  std::size_t Done() const { return results_->Done(); }
  std::size_t Count() const { return plane_->Points(); }
  /// The share of the work done, 0 to 1, steadier than Done() while groups run.
  double Fraction() const;
  double Elapsed() const;

  const TCheckedPlane& Plane() const { return *plane_; }
  const TPlaneResults& Results() const { return *results_; }
  const TEngineSettings& Engine() const { return plane_->Settings().Across.Engine; }

 private:
  void Keep(TValueResult&& result);
  void End();

  std::unique_ptr<const TCheckedPlane> plane_;
  std::unique_ptr<TPlaneResults> results_;
  bool ended_ = false;
  bool stopped_ = false;
  const TClock::time_point started_;
  double endedAfter_ = 0;
  TSweepProgress progress_;  // fed by the workers
  // Last: destroying it stops the workers and waits for them, before the rest goes.
  std::unique_ptr<TThreadedSweep> engine_;
};

}  // namespace swaylab
