/*
 * Forms a sweep's range, then trial-reads the first value's texts so that a bad fixed field fails
 * once, before any run.
 */
#include "SweepSettings.h"

namespace swaylab {

TCheckedSweep::TCheckedSweep(const TSweepSettings& settings)
    : settings_(settings),
      range_(CheckedRange<ESweepBoundError>(settings.Varied, settings.From, settings.To,
                                            settings.Count)) {
  try {
    ReadRunParameters(Texts(0));
  } catch (const EFieldError& error) {
    // An error in the varied field concerns the first value alone.
    if (error.Field() != settings_.Varied) throw;
  }
}

TFieldTexts TCheckedSweep::Texts(int k) const {
  TFieldTexts texts = settings_.Texts;
  texts[static_cast<std::size_t>(settings_.Varied)] = range_.Text(k);
  return texts;
}

}  // namespace swaylab
