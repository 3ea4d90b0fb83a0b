/// \brief The two Lyapunov exponents of the run's own map, from tangent vectors carried
/// beside the run.
#pragma once

#include <array>
#include <cstdint>

#include "LyapunovBatches.h"
#include "RunParameters.h"
#include "TangentCosine.h"

namespace swaylab {

/// The exponents per second of time, NaN where the run was too short to give them.
struct TLyapunovExponents {
  double Lambda1 = 0;
  double Lambda1Error = 0;  // standard error of Lambda1 from the batch means
  double Lambda2 = 0;
  double SumReference = 0;         // ln|1 - h/q| / h, what Lambda1 + Lambda2 must be
  std::int64_t MeasuredSteps = 0;  // the steps after the skipped ones
  double MeasuredPeriods = 0;      // the drive periods those steps span; 0 without a drive
};

/// One step maps (theta, omega) to theta' = theta + h omega and
/// omega' = (1 - h/q) omega - h sin theta' + (the drive), so its Jacobian is
///   J = [[1, h], [-h cos theta', 1 - h/q - h^2 cos theta']],   det J = 1 - h/q.
/// Two tangent vectors go through J after every step and are orthonormalized (QR) every
/// kNormalizationInterval steps; the logarithms of the diagonal of R, summed from the first
/// step after the skipped steps, give the exponents. The skipped steps still carry the vectors,
/// so that they are aligned with the attractor when the sums start.
///
/// The vectors are doubles in SSE registers with their own cosine: the run's x87 values are
/// only read, never touched, and the step's chain (which waits on fsin) does not wait for them.
class TLyapunovMeasure {
 public:
  /// The longest stretch between two orthonormalizations. Parameters whose map stretches or
  /// shrinks strongly (|h/q| large, or 1 - h/q near 0) shorten it so that the vectors neither
  /// overflow nor lose the second direction to rounding.
  static constexpr std::int32_t kNormalizationInterval = 1000;
  /// The standard error comes from this many to twice this many batches of equal length.
  static constexpr int kMinBatches = TBatchMeans::kMinBatches;

  explicit TLyapunovMeasure(const TRunParameters& params);

  /// After every step of the run, with the angle that the step stored.
  void OnStep(double theta) {
    const double hc = kStep * TangentCosine(theta);
    // (x, y) -> (x + h y, a y - h cos(theta') (x + h y)): J times each vector, both at once.
    first_ += kStep * second_;
    second_ = damping_ * second_ - hc * first_;
    if (--stepsToNormalization_ == 0) [[unlikely]]
      Normalize();
  }

  /// The exponents from the steps so far (the vectors since the last orthonormalization
  /// included); the measure can go on afterwards.
  TLyapunovExponents Result() const;

  /// The interval in use for these parameters (for tests).
  std::int32_t NormalizationInterval() const { return interval_; }

 private:
  using TPair = double __attribute__((vector_size(16)));  // one component of both vectors

  static constexpr double kStep = StepSize;

  void Normalize();

  // The tangent vectors u and v as columns: first_ = (u_theta, v_theta),
  // second_ = (u_omega, v_omega).
  TPair first_ = {1.0, 0.0};
  TPair second_ = {0.0, 1.0};
  double damping_;         // 1 - h/q, the determinant of every step
  double periodsPerStep_;  // h |frequency| / 2 pi: the drive periods of one step
  std::int32_t interval_;
  std::int32_t stepsToNormalization_;
  std::int32_t stretchSteps_;  // the steps that the current stretch will hold
  std::int64_t skippedSteps_;
  std::int64_t stepsDone_ = 0;  // at the last orthonormalization
  bool measuring_;
  double shortestBatchTime_;  // seconds

  // Sums over the measured stretches.
  double sumLogStretch_ = 0;  // ln r11: growth of the first direction
  double sumLogArea_ = 0;     // ln |det|: growth of areas
  std::int64_t measuredSteps_ = 0;

  // Batch means of ln r11 over whole intervals.
  TBatchMeans batches_;
};

}  // namespace swaylab
