/// \brief The equation's time grid: a fixed number of steps per drive period, laid so that a
/// step ends exactly at the section's phase in every period, and the drive's cosines on it.
#pragma once
#include <cstdint>
#include <vector>

#include "LaneKernel.h"
#include "sim/RunParameters.h"
#include "sim/SectionStep.h"

namespace swaylab {

/// With w = |drive frequency|, T = 2π / w and h = T / N, the grid's step k (from 1) ends at
/// t_k = (k − 1 + c) h: the first step is c h long (0 < c ≤ 1), so that the grid passes
/// through every time at which the drive's phase w t is the section's phase P' (the section
/// position for a positive frequency, its negative for a negative one, as cos(ωD t) = cos(w t)).
/// Runs with the same drive frequency, position and N share a grid and its cosines.
class TDriveGrid {
 public:
  /// Throws EEngineError when the drive frequency is 0 or not finite, or the position is not
  /// finite: such a drive has no period to lay the steps on.
  TDriveGrid(double driveFrequency, double sectionPosition, int stepsPerPeriod);

  int StepsPerPeriod() const { return steps_; }
  double DriveFrequency() const { return frequency_; }
  double SectionPosition() const { return position_; }
  /// h, and the first step's c h.
  double StepSize() const { return step_; }
  double FirstStepSize() const { return firstStep_; }

  /// T = 2π / |drive frequency|, rounded once to double.
  double Period() const { return static_cast<double>(period_); }

  /// A run's last step, the last that ends within TotalSteps × 0.0001 s, and its first row's
  /// step, the first that ends at or after SkippedSteps × 0.0001 s: the fields' meaning in time.
  std::int64_t LastStepOf(const TRunParameters& params) const {
    return LastStepWithin(static_cast<long double>(params.TotalSteps) * swaylab::StepSize);
  }
  std::int64_t FirstRowOf(const TRunParameters& params) const {
    return FirstStepFrom(static_cast<long double>(params.SkippedSteps) * swaylab::StepSize);
  }

  /// The step at the end of the run's last whole drive period within TotalSteps × 0.0001 s,
  /// m N for m periods (0 for none): the state at t = m T, the drive's phase 0, is that step's
  /// followed by ToPhaseZero().
  std::int64_t LastPeriodStepOf(const TRunParameters& params) const;
  /// The step of (1 − c) h from the end of step m N to t = m T (Count 0 when c is 1: the
  /// section lies at phase 0 and step m N ends there).
  TDriveSteps ToPhaseZero() const;

  /// The last step that ends within `seconds` of the start (0 when none does).
  std::int64_t LastStepWithin(long double seconds) const;
  /// The first step that ends at or after `seconds` (at least 1).
  std::int64_t FirstStepFrom(long double seconds) const;
  /// The first step (from 1) that ends on the section; every N-th after it does too.
  std::int64_t FirstSectionStep() const { return firstSection_; }
  bool IsSectionStep(std::int64_t k) const {
    return k >= firstSection_ && (k - firstSection_) % steps_ == 0;
  }
  /// t_k, rounded once to double.
  double TimeOf(std::int64_t k) const;

  /// The drive's cosines of step k >= 2 are those at index PhaseIndex(k) of Start(), Middle()
  /// and End(); step 1 has its own (FirstStart() is 1, the drive at t = 0). The index counts the
  /// steps since the section's phase, so a stretch of steps that ends on the section never
  /// wraps the table.
  int PhaseIndex(std::int64_t k) const;
  const std::vector<double>& Start() const { return start_; }
  const std::vector<double>& Middle() const { return middle_; }
  const std::vector<double>& End() const { return end_; }
  /// The drive of `count` steps from step k + 1 on: step 1 alone (count 1) has its own; later
  /// stretches must not cross the section, so they never wrap the table.
  TDriveSteps StepsAfter(std::int64_t k, std::int64_t count) const;

  /// The row of section step k whose state is (θ, ω): its exact time, and the reduced angle and
  /// pixel of the map's mapping (which throws where the map's does).
  TSectionStep RowAt(std::int64_t k, double theta, double omega, double verticalScale) const;

  const double* FirstStart() const { return &first_[0]; }
  const double* FirstMiddle() const { return &first_[1]; }
  const double* FirstEnd() const { return &first_[2]; }

 private:
  double frequency_;
  double position_;
  int steps_;
  long double period_;       // T
  long double fraction_;     // c
  double step_ = 0;          // h
  double firstStep_ = 0;     // c h
  std::int64_t offset_ = 0;  // s - c, a whole number: step k starts PhaseIndex (k - 2 - offset) in
  std::int64_t firstSection_ = 0;
  std::vector<double> start_, middle_, end_;
  double first_[3] = {1.0, 1.0, 1.0};
  double toZero_[3] = {1.0, 1.0, 1.0};
};

}  // namespace swaylab
