/*
 * Encodes an image as PNG in memory, through a write-only buffer over a byte array.
 */
#include "PngEncoding.h"

#include <QBuffer>

namespace swaylab {

std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace swaylab
