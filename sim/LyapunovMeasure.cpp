#include "LyapunovMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace swaylab {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// The longest stretch over which the vectors stay well apart and in range: every step
/// stretches by at most g = max(1, |a|) + 2h (J is diag(1, a) plus entries of at most h), and
/// its determinant is a, so the ratio of the two singular values grows by at most g^2 / |a|
/// per step. The stretch keeps that ratio below 2^20, so the second direction keeps 30 of its
/// 53 bits even in the worst case.
std::int32_t StableInterval(double damping) {
  const double growth = std::max(1.0, std::fabs(damping)) + 2 * StepSize;
  const double bitsPerStep = std::log2(growth * growth / std::fabs(damping));
  if (!(bitsPerStep < 20.0)) return 1;  // also a = 0 or a = -inf (q = 0)
  const double steps = 20.0 / bitsPerStep;
  if (!(steps < TLyapunovMeasure::kNormalizationInterval))
    return TLyapunovMeasure::kNormalizationInterval;
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(steps));
}

}  // namespace

TLyapunovMeasure::TLyapunovMeasure(const TRunParameters& params)
    : damping_(params.QualityFactor == 0 ? -INFINITY : 1.0 - StepSize / params.QualityFactor),
      periodsPerStep_(StepSize * std::fabs(params.DriveFrequency) / kBatchTwoPi),
      interval_(StableInterval(damping_)),
      skippedSteps_(std::max<std::int32_t>(0, params.SkippedSteps)),
      measuring_(skippedSteps_ == 0),
      shortestBatchTime_(ShortestBatchTime(params.DriveFrequency)) {
  stretchSteps_ = measuring_
                      ? interval_
                      : static_cast<std::int32_t>(std::min<std::int64_t>(interval_, skippedSteps_));
  stepsToNormalization_ = stretchSteps_;
}

void TLyapunovMeasure::Normalize() {
  const TStretch stretch = Orthonormalize(first_, second_);
  stepsDone_ += stretchSteps_;
  if (measuring_) {
    sumLogStretch_ += stretch.LogStretch;
    sumLogArea_ += stretch.LogArea;
    measuredSteps_ += stretchSteps_;
    batches_.Add(stretch.LogStretch);
  } else if (stepsDone_ >= skippedSteps_) {
    measuring_ = true;  // the sums start with the next step
  }
  stretchSteps_ = measuring_ ? interval_
                             : static_cast<std::int32_t>(
                                   std::min<std::int64_t>(interval_, skippedSteps_ - stepsDone_));
  stepsToNormalization_ = stretchSteps_;
}

TLyapunovExponents TLyapunovMeasure::Result() const {
  TLyapunovExponents result;
  result.SumReference = std::log(std::fabs(damping_)) / kStep;
  double logStretch = sumLogStretch_, logArea = sumLogArea_;
  std::int64_t steps = measuredSteps_;
  const std::int32_t pending = stretchSteps_ - stepsToNormalization_;
  if (measuring_ && pending > 0) {
    TPair first = first_, second = second_;
    const TStretch stretch = Orthonormalize(first, second);
    logStretch += stretch.LogStretch;
    logArea += stretch.LogArea;
    steps += pending;
  }
  result.MeasuredSteps = steps;
  result.MeasuredPeriods = static_cast<double>(steps) * periodsPerStep_;
  if (steps == 0) {
    result.Lambda1 = result.Lambda2 = result.Lambda1Error = kNaN;
    return result;
  }
  const double time = static_cast<double>(steps) * kStep;
  result.Lambda1 = logStretch / time;
  // A map of determinant 0 collapses every area at once.
  result.Lambda2 =
      damping_ == 0 ? -std::numeric_limits<double>::infinity() : (logArea - logStretch) / time;

  const double batchTime = static_cast<double>(batches_.IntervalsPerBatch()) * interval_ * kStep;
  result.Lambda1Error = batches_.StandardError(batchTime, shortestBatchTime_);
  return result;
}

}  // namespace swaylab
