/*
 * Turns a preset into the texts of the ten fields. PresetTexts takes the amplitude and the pixel
 * size from the preset and the other eight from constants; AttractorPresetTexts starts from its
 * result and replaces the two step counts.
 */
#include "Presets.h"

#include "runtime/NumberText.h"

namespace swaylab {

std::string PresetLabel(const TPreset& preset) { return WithDecimalSeparator(preset.Name); }

std::array<std::string, kParameterFieldCount> PresetTexts(const TPreset& preset) {
  using F = TParameterField;
  std::array<std::string, kParameterFieldCount> texts;
  const auto set = [&](F field, std::string_view text) {
    // The enumerator's value is the index, so the order of the calls below does not matter.
    texts[static_cast<std::size_t>(field)] = WithDecimalSeparator(text);
  };
  set(F::ThetaStart, "1");
  set(F::OmegaStart, "1");
  set(F::DriveFrequency, "0.6666666");
  set(F::SectionPosition, "0");
  set(F::QualityFactor, "2");
  set(F::ForceAmplitude, preset.Amplitude);
  set(F::TotalSteps, "30000000");
  set(F::SkippedSteps, "15000000");
  set(F::PixelSize, preset.Periodic ? "3" : "1");
  set(F::VerticalScale, "1");
  return texts;
}

}  // namespace swaylab

namespace swaylab {

std::array<std::string, kParameterFieldCount> AttractorPresetTexts(const TPreset& preset) {
  auto texts = PresetTexts(preset);
  // Step counts are whole numbers, so they need no decimal separator.
  texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = kAttractorTotalSteps;
  texts[static_cast<std::size_t>(TParameterField::SkippedSteps)] = kAttractorSkippedSteps;
  return texts;
}

}  // namespace swaylab
