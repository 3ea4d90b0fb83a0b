/// \brief What every Lyapunov measure shares: the orthonormalization of two tangent vectors,
/// and the batch means that give the first exponent its standard error.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace swaylab {

struct TStretch {
  double LogStretch;  // ln r11
  double LogArea;     // ln |r11 r22| = ln |det [u v]|
};

/// QR of the columns u = (first[0], second[0]) and v = (first[1], second[1]): u becomes
/// Q's first column and v its second, the unit normal of u.
template <class Pair>
TStretch Orthonormalize(Pair& first, Pair& second) {
  const double u0 = first[0], u1 = second[0], v0 = first[1], v1 = second[1];
  const double r11 = std::sqrt(u0 * u0 + u1 * u1);
  const TStretch stretch{std::log(r11), std::log(std::fabs(u0 * v1 - u1 * v0))};
  if (r11 > 0 && std::isfinite(r11)) {
    first = Pair{u0 / r11, -u1 / r11};
    second = Pair{u1 / r11, u0 / r11};
  } else {  // a collapsed map (1 - h/q = 0): start again from the axes
    first = Pair{1.0, 0.0};
    second = Pair{0.0, 1.0};
  }
  return stretch;
}

/// 2π as a double.
inline constexpr double kBatchTwoPi = 6.283185307179586;

/// The shortest batch whose mean is worth an error bar: one drive period, and no less than
/// one small swing of the free pendulum (2 pi seconds).
inline double ShortestBatchTime(double driveFrequency) {
  if (driveFrequency == 0) return kBatchTwoPi;
  const double drivePeriod = kBatchTwoPi / std::fabs(driveFrequency);
  return std::isfinite(drivePeriod) ? std::max(drivePeriod, kBatchTwoPi) : kBatchTwoPi;
}

/// The intervals' ln r11 gathered into kMinBatches to 2 kMinBatches batches of equal length:
/// when the batches fill up, neighbours merge.
class TBatchMeans {
 public:
  static constexpr int kMinBatches = 10;

  void Add(double logStretch) {
    currentBatch_ += logStretch;
    if (++intervalsInBatch_ < intervalsPerBatch_) return;
    batches_[fullBatches_++] = currentBatch_;
    currentBatch_ = 0;
    intervalsInBatch_ = 0;
    if (fullBatches_ < kMaxBatches) return;
    for (int i = 0; i < kMinBatches; ++i) batches_[i] = batches_[2 * i] + batches_[2 * i + 1];
    fullBatches_ = kMinBatches;
    intervalsPerBatch_ *= 2;
  }

  std::int64_t IntervalsPerBatch() const { return intervalsPerBatch_; }

  /// The standard error of the exponent (per second) from the batch means, each batch
  /// `batchTime` seconds long; NaN with fewer than kMinBatches batches or batches shorter than
  /// `shortestBatchTime`.
  double StandardError(double batchTime, double shortestBatchTime) const {
    if (fullBatches_ < kMinBatches || !(batchTime >= shortestBatchTime))
      return std::numeric_limits<double>::quiet_NaN();
    double mean = 0;
    for (int i = 0; i < fullBatches_; ++i) mean += batches_[i];
    mean /= fullBatches_;
    double squares = 0;
    for (int i = 0; i < fullBatches_; ++i) squares += (batches_[i] - mean) * (batches_[i] - mean);
    const double variance = squares / (fullBatches_ - 1);
    return std::sqrt(variance / fullBatches_) / batchTime;
  }

 private:
  static constexpr int kMaxBatches = 2 * kMinBatches;
  std::array<double, kMaxBatches> batches_{};
  int fullBatches_ = 0;
  std::int64_t intervalsPerBatch_ = 1;
  std::int64_t intervalsInBatch_ = 0;
  double currentBatch_ = 0;
};

}  // namespace swaylab
