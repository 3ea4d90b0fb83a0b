#include "SweepSettings.h"

namespace swaylab {
namespace {

TSweepRange CheckedRange(const TSweepSettings& settings) {
  const bool integer = FieldInfo(settings.Varied).IsInteger;
  // Each bound alone first, so that the error names the text that does not convert.
  try {
    TSweepRange(settings.From, settings.From, 1, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::From, error.what());
  }
  try {
    TSweepRange(settings.To, settings.To, 1, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::To, error.what());
  }
  try {
    return TSweepRange(settings.From, settings.To, settings.Count, integer);
  } catch (const ERuntimeError& error) {
    throw ESweepBoundError(TSweepBound::Step, error.what());
  }
}

}  // namespace

TCheckedSweep::TCheckedSweep(const TSweepSettings& settings)
    : settings_(settings), range_(CheckedRange(settings)) {
  try {
    ReadRunParameters(Texts(0));
  } catch (const EFieldError& error) {
    if (error.Field() != settings_.Varied) throw;
  }
}

TFieldTexts TCheckedSweep::Texts(int k) const {
  TFieldTexts texts = settings_.Texts;
  texts[static_cast<std::size_t>(settings_.Varied)] = range_.Text(k);
  return texts;
}

}  // namespace swaylab
