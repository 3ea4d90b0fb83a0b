/*
 * Holds three ready-made planes and turns a preset into full settings. The numbers are kept as
 * texts with "." and get the current decimal separator only in Settings, so a change of separator
 * needs no new table. The panel starts with the first preset, so the order of the table matters.
 */
#include "PlanePresets.h"

#include "runtime/NumberText.h"

namespace swaylab {

using F = TParameterField;

// 200 drive periods of 2π / (2/3) s at 0.0001 s a step, the first 100 skipped. Tongues of period
// 2, 4 and rotation cut into the chaos of A = 1.1 … 1.5 at q = 2.
const std::array<TPlanePreset, 3> kPlanePresets = {{
    {"Amplitude × frequency at q = 2",
     "48 × 32 points: A from 0.9 to 1.5, ωD from 0.5 to 0.8; periodic tongues between chaos",
     F::ForceAmplitude, "0.9", "1.5", 48, F::DriveFrequency, "0.5", "0.8", 32, "2", "0.6666666",
     "1.15"},
    {"Amplitude × quality at ωD = 2/3",
     "48 × 32 points: A from 0.9 to 1.5, q from 1.5 to 4; the period doubling moves with the "
     "damping",
     F::ForceAmplitude, "0.9", "1.5", 48, F::QualityFactor, "1.5", "4", 32, "2", "0.6666666",
     "1.15"},
    {"Quality axis at A = 1.5, ωD = 2/3",
     "64 × 16 points: q from 1.3 to 1.4 across, where the period doubles to chaos at A = 1.5, "
     "A from 1.45 to 1.55 up",
     F::QualityFactor, "1.3", "1.4", 64, F::ForceAmplitude, "1.45", "1.55", 16, "2", "0.6666666",
     "1.5"},
}};

TPlaneSettings TPlanePreset::Settings() const {
  TPlaneSettings settings;
  settings.Across.Varied = Across;
  settings.Across.From = WithDecimalSeparator(From);
  settings.Across.To = WithDecimalSeparator(To);
  settings.Across.Count = Count;
  settings.Varied2 = Up;
  settings.From2 = WithDecimalSeparator(From2);
  settings.To2 = WithDecimalSeparator(To2);
  settings.Count2 = Count2;
  // The defaults come first, and the five texts set below then replace their own places; the other
  // way round the defaults would wipe them out.
  settings.Across.Texts = DefaultFieldTexts();
  // The varied parameters get a fixed text as well, though the axes' values take its place when
  // the plane runs.
  const auto set = [&](F field, const char* text) {
    settings.Across.Texts[static_cast<std::size_t>(field)] = WithDecimalSeparator(text);
  };
  set(F::QualityFactor, Quality);
  set(F::DriveFrequency, Frequency);
  set(F::ForceAmplitude, Amplitude);
  set(F::TotalSteps, "18849600");
  set(F::SkippedSteps, "9424800");
  settings.Across.Engine = {TEngine::Ode, kDefaultStepsPerPeriod};
  return settings;
}

}  // namespace swaylab
