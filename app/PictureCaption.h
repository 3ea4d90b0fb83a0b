/// \brief A saved picture with a caption strip under it.
#pragma once

#include <QImage>
#include <string_view>

#include "platform/canvas/PictureFile.h"

namespace swaylab {

/// The picture, then a maroon strip as wide as it with the caption in the foot lines' face,
/// wrapped between words where it is wider than the picture.
QImage WithCaption(const QImage& picture, std::string_view caption);
/// The same for any file (PictureFile.h): a PNG at scale 1 is the image above.
TPictureDrawing WithCaption(TPictureDrawing picture, std::string_view caption);

}  // namespace swaylab
