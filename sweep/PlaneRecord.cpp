/*
 * Builds the command line, metadata record and caption of a plane by extending those of its first
 * axis's sweep. The sweep knows only one varied parameter, so the second axis's fixed text is
 * removed or replaced and its range is spliced in. The splices count on SweepArguments and
 * SweepRecord putting the first axis's name, from, to and count at the front, so those layouts
 * must change together.
 */
#include "PlaneRecord.h"

#include "SweepRecord.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

/// The sweep's words without the second axis's field, which the plane varies.
std::vector<std::string> WithoutField(std::vector<std::string> words, TParameterField field) {
  const std::string option = "--" + std::string(ParameterName(field));
  // The bound k + 1 makes sure that a word follows the option, so erasing the pair stays within
  // the vector. It also keeps an empty list from being read.
  for (std::size_t k = 0; k + 1 < words.size(); ++k)
    if (words[k] == option) {
      // The option and its text go together; leaving the text would put a stray word in the
      // command.
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(k),
                  words.begin() + static_cast<std::ptrdiff_t>(k) + 2);
      break;
    }
  return words;
}

std::string RangeText(const std::string& from, const std::string& to) {
  return WithDecimalPoint(from) + " to " + WithDecimalPoint(to);
}

}  // namespace

std::vector<std::string> PlaneArguments(const TPlaneSettings& settings,
                                        const TPlaneOutputs& outputs) {
  // The sweep writes an option for each field but its own varied one, so the second axis's field
  // is among them with a fixed text that would contradict --vary2.
  std::vector<std::string> words = WithoutField(SweepArguments(settings.Across), settings.Varied2);
  // After the first axis's range and count, before the fixed parameters.
  const std::vector<std::string> second = {"--vary2",  std::string(ParameterName(settings.Varied2)),
                                           "--from2",  WithDecimalPoint(settings.From2),
                                           "--to2",    WithDecimalPoint(settings.To2),
                                           "--count2", std::to_string(settings.Count2)};
  // Eight words are the four pairs --vary, --from, --to and --count that SweepArguments writes
  // first. The removed field comes after them, so its removal does not move this position.
  words.insert(words.begin() + 8, second.begin(), second.end());
  // A plane's default engine is the equation: the map is named.
  if (settings.Across.Engine.Engine == TEngine::Map) words.insert(words.end(), {"--engine", "map"});
  if (settings.Continuation) words.emplace_back("--continuation");
  // An output that was not asked for has an empty path and adds no words, so the command names
  // just the files that were requested.
  if (!outputs.Measures.empty()) words.insert(words.end(), {"--measures", outputs.Measures});
  if (!outputs.Picture.empty()) {
    const auto picture = PictureArguments(outputs.Picture, outputs.PictureKind);
    words.insert(words.end(), picture.begin(), picture.end());
  }
  if (!outputs.Record.empty()) words.insert(words.end(), {"--metadata", outputs.Record});
  return words;
}

TRunMetadata PlaneRecord(const TPlaneSettings& settings, const TPlaneOutputs& outputs) {
  TRunMetadata record = SweepRecord(settings.Across);
  // The sweep's record holds a single fixed text for this field; the range takes its place, as the
  // first axis's range already does in its own field.
  record.Texts[static_cast<std::size_t>(settings.Varied2)] =
      RangeText(settings.From2, settings.To2);
  const std::vector<std::string> arguments = PlaneArguments(settings, outputs);
  // Only the program's name is kept from the sweep's command. Its arguments describe one axis, so
  // the plane's full arguments replace them rather than follow them.
  record.Command = {record.Command.front()};
  record.Command.insert(record.Command.end(), arguments.begin(), arguments.end());
  // After the first axis's count.
  const std::vector<std::pair<std::string, std::string>> second = {
      {"vary2", std::string(ParameterName(settings.Varied2))},
      {"from2", WithDecimalPoint(settings.From2)},
      {"to2", WithDecimalPoint(settings.To2)},
      {"count2", std::to_string(settings.Count2)}};
  // Position 4 is just after vary, from, to and count, the first four options that SweepRecord
  // writes.
  record.Options.insert(record.Options.begin() + 4, second.begin(), second.end());
  if (settings.Across.Engine.Engine == TEngine::Map) record.Options.emplace_back("engine", "map");
  if (settings.Continuation) record.Options.emplace_back("continuation", "true");
  return record;
}

std::string PlaneCaption(const TPlaneSettings& settings) {
  std::string caption;
  for (const auto& info : kParameterFields) {
    // Both varied fields are left out here because their ranges come at the end. Pixel size and
    // vertical scale are left out because they do not change the points.
    if (info.Field == settings.Across.Varied || info.Field == settings.Varied2 ||
        info.Field == TParameterField::PixelSize || info.Field == TParameterField::VerticalScale)
      continue;
    if (!caption.empty()) caption += ", ";
    caption += std::string(info.Name) + " " +
               WithDecimalPoint(settings.Across.Texts[static_cast<std::size_t>(info.Field)]);
  }
  // Gives, for example, "quality 1 to 4 (100)" for a hundred values from 1 to 4.
  const auto range = [](TParameterField field, const std::string& from, const std::string& to,
                        int count) {
    return std::string(ParameterName(field)) + " " + RangeText(from, to) + " (" +
           std::to_string(count) + ")";
  };
  caption += "; " + range(settings.Across.Varied, settings.Across.From, settings.Across.To,
                          settings.Across.Count);
  caption += " × " + range(settings.Varied2, settings.From2, settings.To2, settings.Count2);
  if (settings.Continuation) caption += ", continuation";
  return caption;
}

}  // namespace swaylab
