/// \brief The Lyapunov exponents of the equation, from its variational equations integrated
/// beside it and orthonormalized once a drive period, at the section.
#pragma once
#include <cstdint>

#include "sim/LyapunovBatches.h"
#include "sim/LyapunovMeasure.h"
#include "sim/RunParameters.h"

namespace swaylab {

/// Sums ln r11 and ln |det| over whole drive periods, from the first row on. For the equation
/// λ1 + λ2 = −1/q exactly (the trace of its Jacobian), so the reference of the sum is −1/q and
/// what the sum misses is the integration's own error.
class TOdeLyapunov {
 public:
  TOdeLyapunov(const TRunParameters& params, double drivePeriod);

  /// One whole period's stretch, ending at a row.
  void AddPeriod(const TStretch& stretch) {
    sumLogStretch_ += stretch.LogStretch;
    sumLogArea_ += stretch.LogArea;
    ++periods_;
    batches_.Add(stretch.LogStretch);
  }
  TLyapunovExponents Result(int stepsPerPeriod) const;

 private:
  double sumReference_;
  double drivePeriod_;
  double shortestBatchTime_;
  double sumLogStretch_ = 0;
  double sumLogArea_ = 0;
  std::int64_t periods_ = 0;
  TBatchMeans batches_;
};

}  // namespace swaylab
