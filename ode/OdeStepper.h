/// \brief One run of the equation advanced a step at a time: the motion window's pendulum.
#pragma once
#include <cstdint>

#include "DriveGrid.h"
#include "ScalarLane.h"
#include "sim/RunParameters.h"
#include "sim/SectionStep.h"

namespace swaylab {

/// The run that RunOde makes, one equation step per Step(): one lane of the scalar kernel on
/// the run's TDriveGrid, so that its states after every step and its section rows are RunOde's
/// bit for bit. It computes under this thread's floating-point state, which must be the
/// program's (InitFloatEnvironment), as RunOde sets it for its run.
class TOdeStepper {
 public:
  /// Throws EEngineError when the drive has no period to lay the grid on, or the steps per
  /// period lie out of range.
  TOdeStepper(const TRunParameters& params, int stepsPerPeriod);

  /// Makes the next step, unless the run has made its last. True when that step gives a row
  /// (see LastRow()). A state that is no longer finite throws an EFloatingPointFault with the
  /// message RunOde gives that fault (LaneFault), and a row whose pixel cannot be formed throws
  /// what the pixel mapping throws; the run then makes no more steps.
  bool Step();

  /// The steps made; the state is that at the end of step StepsMade() (the start before any).
  std::int64_t StepsMade() const { return k_; }
  /// The run's last step: the last that ends within TotalSteps × 0.0001 s.
  std::int64_t LastStep() const { return lastStep_; }
  bool Finished() const { return k_ >= lastStep_ || faulted_; }
  bool Faulted() const { return faulted_; }
  /// The angle as integrated (never wrapped).
  double Theta() const { return lane_.Theta(); }
  double Omega() const { return lane_.Omega(); }
  /// The time at the end of the last step made (0 before any).
  double Time() const { return k_ == 0 ? 0.0 : grid_.TimeOf(k_); }
  /// The row of the last step that gave one.
  const TSectionStep& LastRow() const { return row_; }
  const TDriveGrid& Grid() const { return grid_; }

 private:
  TRunParameters params_;
  TDriveGrid grid_;
  std::int64_t k_ = 0;
  std::int64_t lastStep_;
  std::int64_t firstRow_;
  bool faulted_ = false;
  TScalarLane lane_;
  TSectionStep row_;
};

}  // namespace swaylab
