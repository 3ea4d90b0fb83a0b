/*
 * Turns the summed logarithms of the periods into exponents per unit of time, with the error of
 * the first taken from batch means.
 */
#include "OdeLyapunov.h"

#include <limits>

namespace swaylab {

TOdeLyapunov::TOdeLyapunov(const TRunParameters& params, double drivePeriod)
    : sumReference_(-1.0 / params.QualityFactor),
      drivePeriod_(drivePeriod),
      shortestBatchTime_(ShortestBatchTime(params.DriveFrequency)) {}

TLyapunovExponents TOdeLyapunov::Result(int stepsPerPeriod) const {
  TLyapunovExponents result;
  result.SumReference = sumReference_;
  result.MeasuredSteps = periods_ * stepsPerPeriod;
  result.MeasuredPeriods = static_cast<double>(periods_);
  if (periods_ == 0) {
    result.Lambda1 = result.Lambda2 = result.Lambda1Error =
        std::numeric_limits<double>::quiet_NaN();
    return result;
  }
  const double time = static_cast<double>(periods_) * drivePeriod_;
  result.Lambda1 = sumLogStretch_ / time;
  // The area grows by the sum of both exponents, so the second is what the first leaves: log sums
  // of 3 and -1 over a time of 10 give 0.3 and -0.4.
  result.Lambda2 = (sumLogArea_ - sumLogStretch_) / time;
  const double batchTime = static_cast<double>(batches_.IntervalsPerBatch()) * drivePeriod_;
  result.Lambda1Error = batches_.StandardError(batchTime, shortestBatchTime_);
  return result;
}

}  // namespace swaylab
