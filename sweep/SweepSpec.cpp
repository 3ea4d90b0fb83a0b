/*
 * Checks a sweep's bounds and step, then its fixed fields by reading the first value's texts,
 * before any value runs; Texts builds each later value's fields on demand.
 */
#include "SweepSpec.h"

namespace swaylab {
namespace {

TSweepRange CheckedRange(const TSweepSpec& spec) {
  const bool integer = FieldInfo(spec.Varied).IsInteger;
  // Each bound alone first, so that the error names the text that does not convert.
  try {
    // With a count of 1 the step check is skipped, so this can fail only on the text itself.
    TSweepRange(spec.From, spec.From, 1, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::From, error.what());
  }
  try {
    TSweepRange(spec.To, spec.To, 1, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::To, error.what());
  }
  try {
    return TSweepRange(spec.From, spec.To, spec.Count, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::Step, error.what());
  }
}

}  // namespace

TCheckedSweep::TCheckedSweep(const TSweepSpec& spec) : spec_(spec), range_(CheckedRange(spec)) {
  try {
    ReadRunParameters(Texts(0));
  } catch (const EFieldError& error) {
    // The varied field's error is dropped because other values may still convert.
    if (error.Field() != spec_.Varied) throw;
  }
}

TFieldTexts TCheckedSweep::Texts(int k) const {
  TFieldTexts texts = spec_.Texts;
  texts[static_cast<std::size_t>(spec_.Varied)] = range_.Text(k);
  return texts;
}

}  // namespace swaylab
