#include "SweepRecord.h"

#include "runtime/NumberText.h"
#include "runtime/ProgramVersion.h"

namespace swaylab {
namespace {

std::string FieldText(const TSweepSpec& spec, TParameterField field) {
  return WithDecimalPoint(spec.Texts[static_cast<std::size_t>(field)]);
}

}  // namespace

std::vector<std::string> SweepArguments(const TSweepSpec& spec) {
  std::vector<std::string> arguments = {"--vary",  std::string(ParameterName(spec.Varied)),
                                        "--from",  WithDecimalPoint(spec.From),
                                        "--to",    WithDecimalPoint(spec.To),
                                        "--count", std::to_string(spec.Count)};
  for (const auto& info : kParameterFields) {
    if (info.Field == spec.Varied) continue;
    arguments.insert(arguments.end(), {"--" + std::string(info.Name), FieldText(spec, info.Field)});
  }
  if (spec.PerCrossing) arguments.push_back("--per-crossing");
  if (spec.Section == TSectionKind::Phase)
    arguments.insert(arguments.end(), {"--section", "phase"});
  return arguments;
}

TRunMetadata SweepRecord(const TSweepSpec& spec) {
  const std::string name(kSweepToolName);
  TRunMetadata record{name, ProgramVersion(), {}, {}, {name}};
  const std::vector<std::string> arguments = SweepArguments(spec);
  record.Command.insert(record.Command.end(), arguments.begin(), arguments.end());
  for (const auto& info : kParameterFields)
    record.Texts[static_cast<std::size_t>(info.Field)] =
        info.Field == spec.Varied ? WithDecimalPoint(spec.From) + " to " + WithDecimalPoint(spec.To)
                                  : FieldText(spec, info.Field);
  record.Options = {{"vary", std::string(ParameterName(spec.Varied))},
                    {"from", WithDecimalPoint(spec.From)},
                    {"to", WithDecimalPoint(spec.To)},
                    {"count", std::to_string(spec.Count)},
                    {"per-crossing", spec.PerCrossing ? "true" : "false"},
                    {"section", spec.Section == TSectionKind::Phase ? "phase" : "cosine"}};
  return record;
}

std::string SweepCaption(const TSweepSpec& spec) {
  std::string caption;
  for (const auto& info : kParameterFields) {
    if (info.Field == spec.Varied || info.Field == TParameterField::PixelSize ||
        info.Field == TParameterField::VerticalScale)
      continue;
    if (!caption.empty()) caption += ", ";
    caption += std::string(info.Name) + " " + FieldText(spec, info.Field);
  }
  caption += "; " + std::string(ParameterName(spec.Varied)) + " from " +
             WithDecimalPoint(spec.From) + " to " + WithDecimalPoint(spec.To) + " in " +
             std::to_string(spec.Count) + " values";
  if (spec.PerCrossing) caption += ", one point per crossing";
  return caption;
}

}  // namespace swaylab
