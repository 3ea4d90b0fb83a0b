/// \brief What kind of picture file is asked for: PNG or PDF, and a PNG's resolution, with the
/// words of a command that asks for it again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace swaylab {

enum class TPictureFormat { Png, Pdf };

/// The largest PNG scale: 8 device pixels per logical pixel (768 dots per inch).
inline constexpr int kMostPngScale = 8;

struct TPictureKind {
  TPictureFormat Format = TPictureFormat::Png;
  /// Device pixels per logical pixel of a PNG; a PDF has no pixels and leaves it at 1.
  int PngScale = 1;
  /// Asked for by --picture, whose file's name chooses the format; --png always writes PNG.
  bool ByName = false;
  friend bool operator==(const TPictureKind&, const TPictureKind&) = default;
};

/// The format a file's name asks for by its extension, ".png" or ".pdf" in any case; none for
/// another name.
std::optional<TPictureFormat> PictureFormatOfName(std::string_view path);

/// The words that ask for the picture `path` of `kind` again: "--png FILE" or "--picture FILE",
/// then "--png-scale K" when K is not 1.
std::vector<std::string> PictureArguments(const std::string& path, const TPictureKind& kind);

}  // namespace swaylab
