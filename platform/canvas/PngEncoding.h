/// \brief Images as PNG files' bytes.
#pragma once

#include <QImage>
#include <string>

namespace swaylab {

/// The image encoded as a PNG file's bytes.
std::string PngBytes(const QImage& image);

}  // namespace swaylab
