/// \brief The window's last run, which Continue carries on: the texts it read, its section, its
/// measures, and the record and caption of what it made.
#pragma once

#include <cstdint>
#include <string>

#include <optional>
#include <stop_token>

#include "ode/Engine.h"
#include "ode/OdeGroup.h"
#include "sim/RunMeasures.h"
#include "sim/RunMetadata.h"
#include "sim/RunPendulum.h"

namespace swaylab {

class TFormRun {
 public:
  /// Reads the texts; a text that does not convert raises the EFieldError that names its field.
  /// `engine` computes it: the map's steps (Steps()), or the pendulum's equation (RunEquation()).
  TFormRun(const TFieldTexts& texts, TSectionKind section, TEngineSettings engine = {});
  TFormRun(const TFormRun&) = delete;
  TFormRun& operator=(const TFormRun&) = delete;

  const TEngineSettings& Engine() const { return engine_; }
  /// The run's simulated time as its fields give it: TotalSteps × 0.0001 s (0 for no steps).
  long double Seconds() const {
    return params_.TotalSteps > 0 ? static_cast<long double>(params_.TotalSteps) * StepSize : 0;
  }
  /// The equation's whole run (TEngine::Ode) with RunOde and its measures: rows and progress
  /// to `observer`. It cannot go on afterwards: Continue follows the map's steps only.
  TOdeRunEnd RunEquation(TRunObserver& observer, std::stop_token stop);

  /// The map's steps, fed to the run's measurer; each Advance makes TotalSteps + 1 more.
  TPendulumRun& Steps() { return run_; }
  const TRunParameters& Parameters() const { return params_; }
  std::int64_t StepsMade() const { return run_.StepsMade(); }
  bool CanGoOn() const { return engine_.Engine == TEngine::Map && run_.CanGoOn(); }
  /// The step at which a fault ended the run, -1 without one (the equation's step for its run).
  std::int64_t FaultStep() const {
    return equationEnd_ ? equationEnd_->FaultStep : run_.FaultStep();
  }
  const TFieldTexts& Texts() const { return texts_; }
  TSectionKind Section() const { return section_; }
  /// The measures of every step made so far (of the equation's run, once it has ended).
  TRunMeasures Measures() const;

  /// How the rows kept so far are made again: the fields in program notation, the options,
  /// and the swaylab-section command whose --steps is the last step made, so that a continued
  /// or stopped run's rows are those of one run of that length.
  TRunMetadata Record(bool perCrossing) const;
  /// The fixed parameters in one line, for a picture's caption.
  std::string Caption() const;

 private:
  TFieldTexts texts_;
  TSectionKind section_;
  TEngineSettings engine_;
  TRunParameters params_;
  TRunMeasurer measurer_;
  TPendulumRun run_;
  std::optional<TOdeRunEnd> equationEnd_;
};

}  // namespace swaylab
