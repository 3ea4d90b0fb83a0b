/// \brief A saved picture with a caption strip under it.
#pragma once

#include <QImage>
#include <string_view>

namespace swaylab {

/// The picture, then a maroon strip as wide as it with the caption in the foot lines' face,
/// wrapped between words where it is wider than the picture.
QImage WithCaption(const QImage& picture, std::string_view caption);

}  // namespace swaylab
