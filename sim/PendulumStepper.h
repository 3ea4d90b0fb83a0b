/// \brief The state of the driven, damped pendulum and its semi-implicit Euler step.
#pragma once

#include "RunParameters.h"
#include "runtime/X87Math.h"

namespace swaylab {

struct TPendulumState {
  double Theta = 0;       // angle, never wrapped
  double Omega = 0;       // angular velocity
  double DrivePhase = 0;  // phase of the driving force, never wrapped
};

/// The start of a run: the angular velocity is nudged by OmegaNudge.
TPendulumState StartState(const TRunParameters& params);

/// The products and the quotient of a step that depend on the parameters only. Each is the
/// same extended value at every step, so forming it once changes no bit of the trajectory.
struct TStepConstants {
  explicit TStepConstants(const TRunParameters& params)
      : PhaseAdvance(static_cast<long double>(StepSize) * params.DriveFrequency),
        ZeroQuality(params.QualityFactor == 0.0),
        DampingPerStep(ZeroQuality ? 0.0L
                                   : static_cast<long double>(StepSize) / params.QualityFactor),
        ForcePerStep(static_cast<long double>(params.ForceAmplitude) * StepSize) {}

  long double PhaseAdvance;    // h * omegaD
  bool ZeroQuality;            // h / q divides by zero
  long double DampingPerStep;  // h / q
  long double ForcePerStep;    // g * h
};

/// Below this magnitude an argument is finite and inside the range of fsin and fcos.
inline constexpr double kFastArgumentLimit = 0x1p63;

/// One step exactly as specified, with every check in place, given this step's drive phase
/// (formed ahead as double(DrivePhase + h * omegaD)) and its cosine:
/// 1. DrivePhase := the phase;  2. omegaOld := Omega;  3. Theta := Theta + h * omegaOld;
/// 4. partial := (omegaOld - (h / q) * omegaOld) - sin(Theta) * h;
/// 5. Omega := cos(DrivePhase) * (g * h) + partial.
/// The faults come in the order of those operations.
inline void CheckedStepWithDrive(TPendulumState& state, const TStepConstants& constants,
                                 double phase, long double driveCosine) {
  constexpr long double h = StepSize;
  if (!std::isfinite(phase)) throw EOverflow();  // the phase's sum did not fit a double
  state.DrivePhase = phase;
  const long double omegaOld = state.Omega;
  state.Theta = StoreDouble(state.Theta + h * omegaOld);
  if (constants.ZeroQuality) throw EZeroDivide();
  const long double partial =
      (omegaOld - constants.DampingPerStep * omegaOld) - Sin(state.Theta) * h;
  state.Omega = StoreDouble(driveCosine * constants.ForcePerStep + partial);
}

/// Steps 4 and 5 above for an angle known to be finite and within the range of fsin: the new
/// angular velocity rounded to double, infinite when it overflowed (which is a fault).
inline double FastOmega(const TStepConstants& constants, long double omegaOld, double theta,
                        long double driveCosine) {
  constexpr long double h = StepSize;
  // partial stays in extended precision; it is never stored.
  const long double partial =
      (omegaOld - constants.DampingPerStep * omegaOld) - SinInRange(theta) * h;
  return static_cast<double>(driveCosine * constants.ForcePerStep + partial);
}

/// The rest of a step whose angle is known to be finite and within the range of fsin: stores
/// the angle, then forms and stores the angular velocity (steps 4 and 5 above).
inline void FinishFastStep(TPendulumState& state, const TStepConstants& constants,
                           long double omegaOld, double theta, long double driveCosine) {
  state.Theta = theta;
  const double omega = FastOmega(constants, omegaOld, theta, driveCosine);
  if (std::isinf(omega)) [[unlikely]]
    throw EOverflow();
  state.Omega = omega;
}

/// Advances a pendulum step by step. Every expression is evaluated in extended precision and
/// each field is rounded to double when stored; the order and grouping fix the trajectory bit
/// for bit.
///
/// The drive's phase and cosine do not depend on the pendulum, so the stepper prepares them one
/// step ahead: the x87 unit then works out the next cosine while the current step's angular
/// velocity waits for its sine, instead of after it. The values are the same; only the order of
/// the instructions differs.
class TPendulumStepper {
 public:
  TPendulumStepper(const TRunParameters& params, const TPendulumState& start)
      : constants_(params), state_(start) {
    PrepareDrive();
  }

  const TPendulumState& State() const { return state_; }

  /// One step. The common case runs with a single test for every rare event (an argument
  /// beyond the x87 range, an overflow, a zero quality factor); those steps are redone by
  /// CheckedStep, which raises the faults in the order of the step's operations.
  void Step() {
    constexpr long double h = StepSize;
    const long double omegaOld = state_.Omega;
    const double theta = static_cast<double>(state_.Theta + h * omegaOld);
    const double phaseAhead = static_cast<double>(nextPhase_ + constants_.PhaseAdvance);
    const double thetaSize = std::fabs(theta), phaseSize = std::fabs(phaseAhead);
    // One comparison of the larger magnitude (std::fmax would be a library call).
    if (!((thetaSize > phaseSize ? thetaSize : phaseSize) < kFastArgumentLimit) ||
        constants_.ZeroQuality) [[unlikely]] {
      CheckedStep();
      return;
    }
    state_.DrivePhase = nextPhase_;
    const long double driveCosine = nextCosine_;
    nextPhase_ = phaseAhead;
    nextCosine_ = CosInRange(phaseAhead);
    FinishFastStep(state_, constants_, omegaOld, theta, driveCosine);
  }

  /// The step exactly as specified, with every check in place (see CheckedStepWithDrive).
  void CheckedStep() {
    CheckedStepWithDrive(state_, constants_, nextPhase_, nextCosine_);
    PrepareDrive();
  }

 private:
  /// Forms the next step's phase (its overflow is raised when that step stores it) and cosine.
  void PrepareDrive() {
    nextPhase_ = static_cast<double>(state_.DrivePhase + constants_.PhaseAdvance);
    nextCosine_ = Cos(nextPhase_);
  }

  TStepConstants constants_;
  TPendulumState state_;
  double nextPhase_ = 0;
  long double nextCosine_ = 0;
};

/// Advances the state by one step of StepSize.
inline void StepPendulum(TPendulumState& state, const TRunParameters& params) {
  TPendulumStepper stepper(params, state);
  stepper.Step();
  state = stepper.State();
}

}  // namespace swaylab
