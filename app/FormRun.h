/// \brief The window's last run, which Continue carries on: the texts it read, its section, its
/// measures, and the record and caption of what it made.
#pragma once

#include <cstdint>
#include <string>

#include "sim/RunMeasures.h"
#include "sim/RunMetadata.h"
#include "sim/RunPendulum.h"

namespace swaylab {

class TFormRun {
 public:
  /// Reads the texts; a text that does not convert raises the EFieldError that names its field.
  TFormRun(const TFieldTexts& texts, TSectionKind section);
  TFormRun(const TFormRun&) = delete;
  TFormRun& operator=(const TFormRun&) = delete;

  /// The steps, fed to the run's measurer; each Advance makes TotalSteps + 1 more.
  TPendulumRun& Steps() { return run_; }
  const TRunParameters& Parameters() const { return params_; }
  std::int64_t StepsMade() const { return run_.StepsMade(); }
  bool CanGoOn() const { return run_.CanGoOn(); }
  /// The step at which a fault ended the run, -1 without one.
  std::int64_t FaultStep() const { return run_.FaultStep(); }
  const TFieldTexts& Texts() const { return texts_; }
  TSectionKind Section() const { return section_; }
  /// The measures of every step made so far.
  TRunMeasures Measures() const { return measurer_.Result(); }

  /// How the rows kept so far are made again: the fields in program notation, the options,
  /// and the swaylab-section command whose --steps is the last step made, so that a continued
  /// or stopped run's rows are those of one run of that length.
  TRunMetadata Record(bool perCrossing) const;
  /// The fixed parameters in one line, for a picture's caption.
  std::string Caption() const;

 private:
  TFieldTexts texts_;
  TSectionKind section_;
  TRunParameters params_;
  TRunMeasurer measurer_;
  TPendulumRun run_;
};

}  // namespace swaylab
