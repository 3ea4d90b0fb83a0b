/*
 * Turns a run's Lyapunov exponents and period finding into one set of measures and writes them as
 * text. The measurer closes the crossing in progress and hands both results on to be combined,
 * which is where the verdict is decided. The CSV row and the foot line then only format the
 * finished measures, so a rule changed in the combining step shows in both.
 */
#include "RunMeasures.h"

#include <charconv>
#include <cmath>

#include "CsvNumber.h"
#include "runtime/NumberText.h"

namespace swaylab {

// No default case, so a compiler can warn when a new verdict is left out; Undetermined leaves the
// switch and shares the final return.
std::string_view VerdictName(TVerdict verdict) {
  switch (verdict) {
    case TVerdict::Periodic:
      return "periodic";
    case TVerdict::Chaotic:
      return "chaotic";
    case TVerdict::Undetermined:
      break;
  }
  return "undetermined";
}

TRunMeasures CombineMeasures(const TLyapunovExponents& exponents, const TPeriodFinding& period) {
  TRunMeasures measures;
  measures.Lambda1 = exponents.Lambda1;
  measures.Lambda1Error = exponents.Lambda1Error;
  measures.Lambda2 = exponents.Lambda2;
  // Compared before subtracting, since the difference of two equal infinities would be NaN.
  const double sum = exponents.Lambda1 + exponents.Lambda2;
  // Equal infinities (a map that collapses areas, 1 - h/q = 0) satisfy the rule too.
  measures.SumCheck = sum == exponents.SumReference ? 0.0 : sum - exponents.SumReference;
  measures.Period = period.Period;
  measures.Rotation = period.Rotation;
  measures.MeasuredPeriods = exponents.MeasuredPeriods;
  // NaN compares false: without an error bar nothing is clearly positive.
  const bool clearlyPositive = exponents.Lambda1 > 3 * exponents.Lambda1Error;
  // For example, lambda1 0.099 with error 0.003 exceeds 0.009 and is clearly positive: with no
  // period and some lags tested it is Chaotic, but with period 2 the two findings disagree and it
  // is Undetermined. With no lags tested, a missing period proves nothing.
  if (period.Period > 0)
    measures.Verdict = clearlyPositive ? TVerdict::Undetermined : TVerdict::Periodic;
  else if (period.TestedLags > 0 && clearlyPositive)
    measures.Verdict = TVerdict::Chaotic;
  else
    measures.Verdict = TVerdict::Undetermined;
  return measures;
}

// The values go by position, in the order in which TRunMeasures declares its fields.
TRunMeasures NoMeasures() { return {NAN, NAN, NAN, NAN, 0, NAN, TVerdict::Undetermined, 0}; }

std::string MeasuresCsvHeader() {
  return "lambda1,lambda1_error,lambda2,sum_check,period,rotation,verdict,measured_periods\n";
}

// The order of the values must match MeasuresCsvHeader.
void AppendMeasuresRow(std::string& text, const TRunMeasures& measures) {
  for (const double value :
       {measures.Lambda1, measures.Lambda1Error, measures.Lambda2, measures.SumCheck}) {
    AppendCsvNumber(text, value);
    text += ',';
  }
  AppendCsvInteger(text, measures.Period);
  text += ',';
  AppendCsvNumber(text, measures.Rotation);
  text += ',';
  text += VerdictName(measures.Verdict);
  text += ',';
  AppendCsvNumber(text, measures.MeasuredPeriods);
  text += '\n';
}

namespace {

/// A value with a fixed number of decimals, the true minus sign and the current decimal
/// separator.
std::string FootNumber(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A value too long for the buffer makes to_chars fail, which gives an empty text; front() below
  // must not be called on that.
  std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
  if (!text.empty() && text.front() == '-') text.replace(0, 1, "\u2212");
  return WithDecimalSeparator(text);
}

/// Three decimals, or as many more (up to six) as a small error needs to show a digit.
int FootDecimals(double error) {
  // An error of 0.0003 is below 0.0005, so three decimals would show 0.000; at four the limit is
  // 0.00005 and the loop stops, showing 0.0003. A zero or non-finite error keeps three.
  int decimals = 3;
  while (decimals < 6 && std::isfinite(error) && error > 0 &&
         error < 0.5 * std::pow(10.0, -decimals))
    ++decimals;
  return decimals;
}

}  // namespace

std::string MeasuresFootText(const TRunMeasures& measures) {
  std::string text;
  if (std::isnan(measures.Lambda1)) {
    text = "\u03bb\u2081 not measured: no steps after the skipped ones";
  } else {
    // Value and error share one number of decimals, set by the error. Without an error to show,
    // 0.0 is passed and gives three.
    const bool showError =
        measures.Verdict != TVerdict::Periodic && std::isfinite(measures.Lambda1Error);
    const int decimals = FootDecimals(showError ? measures.Lambda1Error : 0.0);
    text = "\u03bb\u2081 = " + FootNumber(measures.Lambda1, decimals);
    if (showError) text += " \u00b1 " + FootNumber(measures.Lambda1Error, decimals);
    text += " /s";
  }
  // A rotation under 0.0005 in size is left out below, as three decimals would show it as zero.
  text += " \u00b7 ";
  if (measures.Verdict == TVerdict::Periodic)
    text += "period " + std::to_string(measures.Period);
  else
    text += VerdictName(measures.Verdict);
  // A pendulum that turns over: its mean turns per drive period.
  if (std::isfinite(measures.Rotation) && std::fabs(measures.Rotation) >= 0.0005)
    text += " \u00b7 rotation " + FootNumber(measures.Rotation, 3);
  return text;
}

// Works on a copy of the classifier, so the crossing in progress is counted here without being
// closed in the measurer: the run can go on, and a later call does not count it twice. A crossing
// of 4 steps gives row (4 - 1) / 2 = 1. The empty test is needed because AddMiddle takes size() -
// 1, which would wrap around at 0.
TRunMeasures TRunMeasurer::Result() const {
  TPeriodClassifier periods = periods_;
  if (!crossing_.empty()) AddMiddle(periods);
  return CombineMeasures(lyapunov_.Result(), periods.Result());
}

}  // namespace swaylab
