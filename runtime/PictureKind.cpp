/*
 * Maps a file name to a picture format, and a picture request back to the command words that
 * repeat it.
 */
#include "PictureKind.h"

#include <algorithm>
#include <cctype>

namespace swaylab {

std::optional<TPictureFormat> PictureFormatOfName(std::string_view path) {
  // Only the path's characters are lowered, so `extension` must be passed in lower case. A path
  // that is nothing but the extension does not match.
  const auto endsWith = [path](std::string_view extension) {
    return path.size() > extension.size() &&
           std::equal(
               extension.begin(), extension.end(), path.end() - extension.size(),
               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  if (endsWith(".png")) return TPictureFormat::Png;
  if (endsWith(".pdf")) return TPictureFormat::Pdf;
  return std::nullopt;
}

std::vector<std::string> PictureArguments(const std::string& path, const TPictureKind& kind) {
  std::vector<std::string> words = {kind.ByName ? "--picture" : "--png", path};
  if (kind.PngScale != 1) words.insert(words.end(), {"--png-scale", std::to_string(kind.PngScale)});
  return words;
}

}  // namespace swaylab
