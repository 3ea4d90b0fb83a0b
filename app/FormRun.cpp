#include "FormRun.h"

#include "cmdline/ParameterOptions.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/ProgramVersion.h"

namespace swaylab {
namespace {

/// A field's text with "." for the decimal separator: the tools read it in every locale.
std::string WithPoint(std::string text) {
  for (char& c : text)
    if (c == DecimalSeparator()) c = '.';
  return text;
}

}  // namespace

TFormRun::TFormRun(const TFieldTexts& texts, TSectionKind section)
    : texts_(texts),
      section_(section),
      params_(ReadRunParameters(texts)),
      measurer_(params_),
      run_(params_, {TDriveThread::Automatic, section, &measurer_}) {}

TRunMetadata TFormRun::Record(bool perCrossing) const {
  TRunMetadata record{"swaylab", ProgramVersion(), {}, {}, {"swaylab-section"}};
  for (const auto& option : kParameterOptions) {
    const std::string text = WithPoint(texts_[static_cast<std::size_t>(option.Field)]);
    record.Texts[static_cast<std::size_t>(option.Field)] = text;
    // The rows until the last step made: those of one run that ends there.
    const bool steps = option.Field == TParameterField::TotalSteps;
    record.Command.insert(record.Command.end(), {std::string(option.Name),
                                                 steps ? std::to_string(StepsMade() - 1) : text});
  }
  const bool phase = section_ == TSectionKind::Phase;
  record.Options = {{"per-crossing", perCrossing ? "true" : "false"},
                    {"section", phase ? "phase" : "cosine"},
                    {"steps-made", std::to_string(StepsMade())}};
  if (perCrossing) record.Command.push_back("--per-crossing");
  if (phase) record.Command.insert(record.Command.end(), {"--section", "phase"});
  return record;
}

std::string TFormRun::Caption() const {
  std::string caption;
  for (const auto& option : kParameterOptions) {
    if (!caption.empty()) caption += ", ";
    caption += std::string(option.Name.substr(2)) + " " +
               WithPoint(texts_[static_cast<std::size_t>(option.Field)]);
  }
  caption += section_ == TSectionKind::Phase ? "; section at the exact phase"
                                             : "; section by the cosine test";
  // A continued or stopped run made another number of steps than its field says.
  if (StepsMade() != std::int64_t{Parameters().TotalSteps} + 1)
    caption += "; " + std::to_string(StepsMade()) + " steps made";
  return caption;
}

}  // namespace swaylab
