/// \brief What a sweep is: one parameter varied over a range in equal steps, the other fields'
/// texts and how each value runs; checked once before any value runs.
#pragma once

#include <string>

#include "SweepValues.h"
#include "sim/PhaseSection.h"
#include "sim/RunParameters.h"

namespace swaylab {

struct TSweepSettings {
  TParameterField Varied = TParameterField::ForceAmplitude;
  std::string From, To;  // decimal texts, converted as a field converts them
  int Count = 400;       // the number of values
  TFieldTexts Texts;     // every field's text; the varied field's is not used
  bool PerCrossing = false;
  TSectionKind Section = TSectionKind::Cosine;
  TEngineSettings Engine = {};  // the map, or the equation (where the two above do not apply)
};

/// The setting of a range that does not convert: a bound, or the step between the values.
enum class TSweepBound { From, To, Step };

/// A range that cannot be formed: the bound whose text does not convert (the conversion's own
/// message), or a step between values that is not finite.
class ESweepBoundError : public ERuntimeError {
 public:
  ESweepBoundError(TSweepBound bound, const std::string& message)
      : ERuntimeError(message), bound_(bound) {}
  TSweepBound Bound() const { return bound_; }

 private:
  TSweepBound bound_;
};

/// The range of `count` values of `field` from `from` to `to`, each bound checked alone first
/// so that the error names the text that does not convert: Error (an ESweepBoundError or a kind
/// of it) with TSweepBound::From, To, or Step when the values cannot be stepped.
template <class Error>
TSweepRange CheckedRange(TParameterField field, const std::string& from, const std::string& to,
                         int count) {
  const bool integer = FieldInfo(field).IsInteger;
  try {
    TSweepRange(from, from, 1, integer);
  } catch (const ERuntimeError& error) {
    throw Error(TSweepBound::From, error.what());
  }
  try {
    TSweepRange(to, to, 1, integer);
  } catch (const ERuntimeError& error) {
    throw Error(TSweepBound::To, error.what());
  }
  try {
    return TSweepRange(from, to, count, integer);
  } catch (const ERuntimeError& error) {
    throw Error(TSweepBound::Step, error.what());
  }
}

/// A sweep whose settings convert: its values and the texts of each value's run. Taking the
/// values one by one needs no memory per value.
class TCheckedSweep {
 public:
  /// Checks the range (From, then To, then the step), then the fixed fields in the order a run
  /// reads them, with the first value in the varied field. Throws ESweepBoundError for the
  /// range and EFieldError for a fixed field: it would fail every value alike.
  explicit TCheckedSweep(const TSweepSettings& settings);

  const TSweepSettings& Settings() const { return settings_; }
  const TSweepRange& Range() const { return range_; }
  int Count() const { return range_.Count(); }
  /// The k-th value's text.
  std::string Text(int k) const { return range_.Text(k); }
  /// The ten texts of the k-th value's run.
  TFieldTexts Texts(int k) const;
  double From() const { return range_.From(); }
  double To() const { return range_.To(); }

 private:
  TSweepSettings settings_;
  TSweepRange range_;
};

}  // namespace swaylab
