/// \brief What decides between chaos and order in a run: its Lyapunov exponents, period and
/// rotation, the verdict, and their texts (CSV and the window's foot line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "LyapunovMeasure.h"
#include "PeriodClassifier.h"

namespace swaylab {

enum class TVerdict { Periodic, Chaotic, Undetermined };

/// "periodic", "chaotic" or "undetermined".
std::string_view VerdictName(TVerdict verdict);

struct TRunMeasures {
  double Lambda1 = 0;       // per second; NaN without steps after the skipped ones
  double Lambda1Error = 0;  // NaN when the run is too short for ten batches of a drive period
  double Lambda2 = 0;
  double SumCheck = 0;  // Lambda1 + Lambda2 - ln|1 - h/q| / h, 0 up to rounding
  int Period = 0;       // in drive periods, 0 when none was found
  double Rotation = 0;  // turns per drive period
  TVerdict Verdict = TVerdict::Undetermined;
  double MeasuredPeriods = 0;  // the drive periods measured, after the skipped steps
};

/// The verdict: "periodic" when the crossings repeat and lambda1 is not clearly positive;
/// "chaotic" when lambda1 lies more than three standard errors above 0 and no lag up to the
/// ones that could be tested repeats; otherwise (too short, or the two disagree)
/// "undetermined".
TRunMeasures CombineMeasures(const TLyapunovExponents& exponents, const TPeriodFinding& period);

/// The measures of a run that never ran (its texts did not convert): the same as a run of no
/// step, NaN for every number, no period, undetermined.
TRunMeasures NoMeasures();

/// "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods" and a
/// newline: the count last, so that readers of the earlier columns by position keep working.
std::string MeasuresCsvHeader();

/// Appends one row: numbers with 17 significant digits and "." as the decimal point, as the
/// section rows, and a newline.
void AppendMeasuresRow(std::string& text, const TRunMeasures& measures);

/// One line for the window's foot, with the current decimal separator, such as
/// "λ₁ = 0.099 ± 0.003 /s · chaotic" or "λ₁ = −0.040 /s · period 2".
std::string MeasuresFootText(const TRunMeasures& measures);

/// Everything a run feeds to get its measures: every step's angle, and every section step
/// after the skipped steps with the drive's phase there.
class TRunMeasurer {
 public:
  explicit TRunMeasurer(const TRunParameters& params) : lyapunov_(params), periods_(params) {}

  /// After every step that completes, with the angle that the step stored.
  void OnStep(double theta) { lyapunov_.OnStep(theta); }

  /// With every section step that the run reports (none of the skipped steps) and the
  /// drive's phase (the state's DrivePhase) at that step. The crossings are the middle rows of
  /// the runs of consecutive section steps, as TCrossingFilter gives them.
  void OnSectionStep(const TSectionStep& step, double drivePhase) {
    if (!crossing_.empty() && step.StepIndex != crossing_.back().Step.StepIndex + 1) {
      AddMiddle(periods_);
      crossing_.clear();
    }
    crossing_.push_back({step, drivePhase});
  }

  /// The measures of the steps so far: of a completed run, or of a stopped or faulted one up
  /// to its last whole step (the crossing in progress gives the middle of what it has).
  TRunMeasures Result() const;

 private:
  struct TPhasedStep {
    TSectionStep Step;
    double DrivePhase;
  };

  /// Hands the middle row of the crossing in progress, row (n - 1) / 2 of n, to `periods`.
  void AddMiddle(TPeriodClassifier& periods) const {
    const TPhasedStep& middle = crossing_[(crossing_.size() - 1) / 2];
    periods.AddCrossing(middle.Step, middle.DrivePhase);
  }

  TLyapunovMeasure lyapunov_;
  std::vector<TPhasedStep> crossing_;  // the section steps of the crossing in progress
  TPeriodClassifier periods_;
};

}  // namespace swaylab
