/*
 * Checks the texts of a diagram's settings, turns them into the field texts of each value's run,
 * and writes the same settings as command-line arguments. Building a TDiagramValues does the
 * checking: first the range through CheckedRange, then the fixed fields through one trial read
 * with the first value put in. A failure comes out as an ESettingError that says which input holds
 * the text.
 */
#include "DiagramSettings.h"

#include "platform/runtime/NumberText.h"

namespace swaylab {
namespace {

/// swaylab-sweep's name of every field, in the order of TParameterField.
constexpr std::array<std::string_view, kParameterFieldCount> kOptionNames = {
    "theta0",    "omega0", "frequency", "position", "quality",
    "amplitude", "steps",  "skip",      "pixel",    "scale"};

TSweepRange CheckedRange(const TDiagramSettings& settings) {
  // Each bound alone first, so that the error names the text that does not convert.
  try {
    // A range from the bound to itself with one value can fail only on this one text. The object
    // is dropped at once, as just the conversion is wanted.
    TSweepRange(settings.From, settings.From, 1, false);
  } catch (const ERuntimeError& error) {
    throw ESettingError(TSettingInput::From, settings.Varied, error.what());
  }
  try {
    TSweepRange(settings.To, settings.To, 1, false);
  } catch (const ERuntimeError& error) {
    throw ESettingError(TSettingInput::To, settings.Varied, error.what());
  }
  try {
    // Both bounds convert by now, so what fails here concerns the range as a whole. It is reported
    // at the To input.
    return TSweepRange(settings.From, settings.To, settings.Columns, false);
  } catch (const ERuntimeError& error) {
    // The sweep's own message, as the start of an error box's sentence.
    std::string message = error.what();
    // Only a plain ASCII letter is raised, so "the" becomes "The" and a message starting with a
    // digit stays as it is.
    if (!message.empty() && message[0] >= 'a' && message[0] <= 'z') message[0] -= 'a' - 'A';
    throw ESettingError(TSettingInput::To, settings.Varied, message);
  }
}

}  // namespace

std::string_view SweepName(TParameterField field) {
  return kOptionNames[static_cast<std::size_t>(field)];
}

const TVariedParameter* FindVariedParameter(TParameterField field) {
  for (const auto& parameter : kVariedParameters)
    if (parameter.Field == field) return &parameter;
  return nullptr;
}

TDiagramValues::TDiagramValues(const TDiagramSettings& settings)
    : texts_(settings.Texts), varied_(settings.Varied), range_(CheckedRange(settings)) {
  // A fixed field that does not convert would fail every value alike.
  try {
    ReadRunParameters(Texts(0));
  } catch (const EFieldError& error) {
    // An error in the varied field is passed over here: it belongs to the first value and need not
    // hold for the others.
    if (error.Field() != varied_)
      throw ESettingError(TSettingInput::Field, error.Field(), error.what());
  }
}

TFieldTexts TDiagramValues::Texts(int k) const {
  TFieldTexts texts = texts_;
  // The varied field's own text is replaced in the copy, so whatever the settings hold there never
  // reaches a run.
  texts[static_cast<std::size_t>(varied_)] = range_.Text(k);
  return texts;
}

std::vector<std::string> SweepArguments(const TDiagramSettings& settings) {
  const auto name = [](TParameterField field) { return std::string(SweepName(field)); };
  std::vector<std::string> arguments = {
      "--vary", name(settings.Varied),         "--from",  WithDecimalPoint(settings.From),
      "--to",   WithDecimalPoint(settings.To), "--count", std::to_string(settings.Columns)};
  for (const auto& info : kParameterFields) {
    // The range stands in for the varied field, so its text is not passed on. Each fixed field
    // gives two arguments, such as "--omega0" and its text.
    if (info.Field == settings.Varied) continue;
    arguments.push_back("--" + name(info.Field));
    arguments.push_back(WithDecimalPoint(settings.Texts[static_cast<std::size_t>(info.Field)]));
  }
  if (settings.PerCrossing) arguments.push_back("--per-crossing");
  // Omega adds no argument.
  if (settings.Vertical == TVertical::Theta) {
    arguments.push_back("--plot");
    arguments.push_back("theta");
  }
  return arguments;
}

}  // namespace swaylab
