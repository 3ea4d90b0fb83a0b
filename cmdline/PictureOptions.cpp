/*
 * Works out one picture path and its kind from three options. The path and format are settled
 * before the scale is read, because a scale is accepted only with a PNG.
 */
#include "PictureOptions.h"

namespace swaylab {

std::optional<std::string> ReadPictureOptions(const TParsedCommandLine& command,
                                              std::optional<std::string>& path,
                                              TPictureKind& kind) {
  // Starting afresh keeps an earlier format or scale from surviving in the caller's variable.
  kind = {};
  path = command.Option("--png");
  if (const auto named = command.Option(kPictureOption.Name)) {
    if (path) return "give --png or --picture, not both: a run draws one picture";
    const auto format = PictureFormatOfName(*named);
    if (!format) return "--picture: the file's name must end in .png or .pdf, not '" + *named + "'";
    path = named;
    kind.Format = *format;
    kind.ByName = true;
  }
  if (const auto text = command.Option(kPngScaleOption.Name)) {
    // Two digits at most keep stoi within range. "08" passes as 8, while "100", "-1" and an empty
    // text become 0 and are refused below.
    const bool whole = !text->empty() && text->size() <= 2 &&
                       text->find_first_not_of("0123456789") == std::string::npos;
    const int scale = whole ? std::stoi(*text) : 0;
    if (scale < 1 || scale > kMostPngScale)
      return "--png-scale must be a whole number from 1 to " + std::to_string(kMostPngScale) +
             ", not '" + *text + "'";
    if (!path) return "--png-scale needs a PNG picture: give --png or --picture with it";
    if (kind.Format != TPictureFormat::Png)
      return "--png-scale: '" + *path + "' is a PDF, which has no pixels; leave the scale out";
    kind.PngScale = scale;
  }
  return std::nullopt;
}

}  // namespace swaylab
