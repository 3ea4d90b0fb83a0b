#include "DriveGrid.h"

#include <sleef.h>

#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "sim/PixelMapping.h"

namespace swaylab {

namespace {
constexpr long double kTwoPi = 6.283185307179586476925286766559L;

/// cos(x) for x below a few turns: x formed in extended precision and rounded to double, then
/// SLEEF's deterministic cosine (pure C), the same bits on every processor (glibc's cosl may
/// use the processor's own fcos, whose last bits are the vendor's).
double DriveCosine(long double phase) {
  return Sleef_cinz_cosd1_u10purec(static_cast<double>(phase));
}

std::int64_t FloorMod(std::int64_t a, std::int64_t n) { return ((a % n) + n) % n; }
}  // namespace

TDriveGrid::TDriveGrid(double driveFrequency, double sectionPosition, int stepsPerPeriod)
    : frequency_(driveFrequency), position_(sectionPosition), steps_(stepsPerPeriod) {
  CheckEngineSettings({TEngine::Ode, stepsPerPeriod});
  if (driveFrequency == 0 || !std::isfinite(driveFrequency))
    throw EEngineError(
        "the ODE engine needs a drive frequency other than 0: it lays its steps "
        "on the drive's period");
  if (!std::isfinite(sectionPosition))
    throw EEngineError("the ODE engine needs a finite section position");
  const long double w = std::fabs(static_cast<long double>(driveFrequency));
  period_ = kTwoPi / w;
  // P' in [0, 2π): the section's phase of w t.
  long double phase = std::fmod(driveFrequency > 0 ? static_cast<long double>(sectionPosition)
                                                   : -static_cast<long double>(sectionPosition),
                                kTwoPi);
  if (phase < 0) phase += kTwoPi;
  if (phase >= kTwoPi) phase = 0;
  const long double s = phase / kTwoPi * steps_;  // the section's place on the grid, in steps
  fraction_ = s - std::floor(s);
  if (fraction_ == 0) fraction_ = 1;
  offset_ = static_cast<std::int64_t>(std::llround(s - fraction_));
  step_ = static_cast<double>(period_ / steps_);
  firstStep_ = static_cast<double>(fraction_ * period_ / steps_);
  // Step k ends on the section when k − 1 + c − s is a multiple of N: k ≡ offset + 1.
  firstSection_ = FloorMod(offset_, steps_) + 1;

  start_.resize(steps_);
  middle_.resize(steps_);
  end_.resize(steps_);
  for (int j = 0; j < steps_; ++j) {
    start_[j] = DriveCosine(phase + kTwoPi * j / steps_);
    middle_[j] = DriveCosine(phase + kTwoPi * (j + 0.5L) / steps_);
    end_[j] = DriveCosine(phase + kTwoPi * (j + 1) / steps_);
  }
  first_[0] = 1.0;
  first_[1] = DriveCosine(kTwoPi * fraction_ / (2 * steps_));
  first_[2] = DriveCosine(kTwoPi * fraction_ / steps_);
  // From phase −(1 − c) 2π / N to 0: the cosine is even.
  toZero_[0] = DriveCosine(kTwoPi * (1 - fraction_) / steps_);
  toZero_[1] = DriveCosine(kTwoPi * (1 - fraction_) / (2 * steps_));
}

std::int64_t TDriveGrid::LastPeriodStepOf(const TRunParameters& params) const {
  const long double periods =
      std::floor(static_cast<long double>(params.TotalSteps) * swaylab::StepSize / period_);
  if (!(periods >= 1)) return 0;
  const long double most = static_cast<long double>((std::int64_t{1} << 62) / steps_);
  return static_cast<std::int64_t>(std::min(periods, most)) * steps_;
}

TDriveSteps TDriveGrid::ToPhaseZero() const {
  if (fraction_ == 1) return {toZero_, toZero_ + 1, toZero_ + 2, 0, 0};
  return {toZero_, toZero_ + 1, toZero_ + 2,
          static_cast<double>((1 - fraction_) * period_ / steps_), 1};
}

std::int64_t TDriveGrid::LastStepWithin(long double seconds) const {
  // t_k <= seconds  <=>  k <= seconds / h + 1 − c.
  const long double k = std::floor(seconds * steps_ / period_ + 1 - fraction_);
  if (!(k >= 0)) return 0;
  if (k > 0x1p62L) return std::int64_t{1} << 62;
  return static_cast<std::int64_t>(k);
}

std::int64_t TDriveGrid::FirstStepFrom(long double seconds) const {
  const long double k = std::ceil(seconds * steps_ / period_ + 1 - fraction_);
  if (!(k >= 1)) return 1;
  if (k > 0x1p62L) return std::int64_t{1} << 62;
  return static_cast<std::int64_t>(k);
}

double TDriveGrid::TimeOf(std::int64_t k) const {
  return static_cast<double>((static_cast<long double>(k - 1) + fraction_) * period_ / steps_);
}

TDriveSteps TDriveGrid::StepsAfter(std::int64_t k, std::int64_t count) const {
  if (k == 0) return {FirstStart(), FirstMiddle(), FirstEnd(), FirstStepSize(), 1};
  const int index = PhaseIndex(k + 1);
  return {start_.data() + index, middle_.data() + index, end_.data() + index, step_,
          static_cast<int>(count)};
}

TSectionStep TDriveGrid::RowAt(std::int64_t k, double theta, double omega,
                               double verticalScale) const {
  const TPixelPosition pixel = MapToPixel(theta, omega, verticalScale);
  return {k, TimeOf(k), theta, omega, pixel.ThetaPlot, pixel.PixelX, pixel.PixelY};
}

int TDriveGrid::PhaseIndex(std::int64_t k) const {
  return static_cast<int>(FloorMod(k - 2 - offset_, steps_));
}

}  // namespace swaylab
