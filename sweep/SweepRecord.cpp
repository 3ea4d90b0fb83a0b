/*
 * Describes a one-parameter sweep in three forms: the arguments that repeat it, a metadata record
 * and a picture's caption. All three walk kParameterFields, so the fixed parameters come in one
 * order, and numbers are written with a decimal point whatever the locale. The record embeds the
 * arguments as its command, and the plane's versions build on both.
 */
#include "SweepRecord.h"

#include "ode/EngineRecord.h"
#include "runtime/NumberText.h"
#include "runtime/ProgramVersion.h"

namespace swaylab {
namespace {

std::string FieldText(const TSweepSettings& settings, TParameterField field) {
  return WithDecimalPoint(settings.Texts[static_cast<std::size_t>(field)]);
}

}  // namespace

std::vector<std::string> SweepArguments(const TSweepSettings& settings) {
  // These four pairs must stay first and in this order: PlaneArguments inserts its second axis
  // after exactly eight words.
  std::vector<std::string> arguments = {"--vary",  std::string(ParameterName(settings.Varied)),
                                        "--from",  WithDecimalPoint(settings.From),
                                        "--to",    WithDecimalPoint(settings.To),
                                        "--count", std::to_string(settings.Count)};
  for (const auto& info : kParameterFields) {
    // The varied field has its range instead of a fixed text, so naming it again would clash with
    // --vary.
    if (info.Field == settings.Varied) continue;
    arguments.insert(arguments.end(),
                     {"--" + std::string(info.Name), FieldText(settings, info.Field)});
  }
  if (settings.PerCrossing) arguments.push_back("--per-crossing");
  // Only the phase section is named; the other kind adds no words.
  if (settings.Section == TSectionKind::Phase)
    arguments.insert(arguments.end(), {"--section", "phase"});
  const std::vector<std::string> engine = EngineArguments(settings.Engine);
  arguments.insert(arguments.end(), engine.begin(), engine.end());
  return arguments;
}

TRunMetadata SweepRecord(const TSweepSettings& settings) {
  const std::string name(kSweepToolName);
  // The command starts as the program's name alone, and PlaneRecord relies on that name being its
  // first word.
  TRunMetadata record{name, ProgramVersion(), {}, {}, {name}};
  const std::vector<std::string> arguments = SweepArguments(settings);
  record.Command.insert(record.Command.end(), arguments.begin(), arguments.end());
  // Each field gets a text: the varied one its range, such as "1 to 4", the others their fixed
  // value.
  for (const auto& info : kParameterFields)
    record.Texts[static_cast<std::size_t>(info.Field)] =
        info.Field == settings.Varied
            ? WithDecimalPoint(settings.From) + " to " + WithDecimalPoint(settings.To)
            : FieldText(settings, info.Field);
  // PlaneRecord inserts its second axis at position 4, so vary, from, to and count must remain the
  // first four entries.
  record.Options = {{"vary", std::string(ParameterName(settings.Varied))},
                    {"from", WithDecimalPoint(settings.From)},
                    {"to", WithDecimalPoint(settings.To)},
                    {"count", std::to_string(settings.Count)},
                    {"per-crossing", settings.PerCrossing ? "true" : "false"},
                    {"section", settings.Section == TSectionKind::Phase ? "phase" : "cosine"}};
  const auto engine = EngineRecordOptions(settings.Engine);
  record.Options.insert(record.Options.end(), engine.begin(), engine.end());
  return record;
}

std::string SweepCaption(const TSweepSettings& settings) {
  std::string caption;
  for (const auto& info : kParameterFields) {
    // Besides the varied field, which follows as a range, the two picture scales are passed over.
    if (info.Field == settings.Varied || info.Field == TParameterField::PixelSize ||
        info.Field == TParameterField::VerticalScale)
      continue;
    // The separator goes before each entry but the first, so skipped fields leave no stray commas.
    if (!caption.empty()) caption += ", ";
    caption += std::string(info.Name) + " " + FieldText(settings, info.Field);
  }
  // Ends, for example, with "; quality from 1 to 4 in 100 values".
  caption += "; " + std::string(ParameterName(settings.Varied)) + " from " +
             WithDecimalPoint(settings.From) + " to " + WithDecimalPoint(settings.To) + " in " +
             std::to_string(settings.Count) + " values";
  if (settings.PerCrossing) caption += ", one point per crossing";
  return caption;
}

}  // namespace swaylab
