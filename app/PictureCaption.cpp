/*
 * Adds a caption strip under a picture, either to a finished image or to a drawing that is painted
 * later at some pixel ratio. Both ways take the strip's height from CaptionBox and paint it with
 * PaintCaption, so their layouts agree.
 */
#include "PictureCaption.h"

#include <QFontMetrics>
#include <QPainter>

#include "FootLines.h"
#include "WindowDesign.h"
#include "platform/canvas/ProgramFonts.h"

namespace swaylab {
namespace {

constexpr int kMargin = 6;

/// The caption's box under a picture of `size`, laid out in the foot lines' face.
QRect CaptionBox(QSize size, const QString& text) {
  const int width = size.width() - 2 * kMargin;
  // The height of 4096 is only a generous limit for the wrapping; the height that comes back is
  // that of the wrapped lines.
  const QRect textBox =
      QFontMetrics(ToQFont(FootFont()))
          .boundingRect(QRect(0, 0, width, 4096), Qt::AlignLeft | Qt::TextWordWrap, text);
  // For a picture 782 wide and 660 high the box starts at (6, 666) and is 770 wide.
  return {kMargin, size.height() + kMargin, width, textBox.height()};
}

/// The strip under the picture and the caption in it, in the face of `devicePixelRatio`.
void PaintCaption(QPainter& painter, QSize size, const QString& text, double devicePixelRatio) {
  const QRect box = CaptionBox(size, text);
  const TColor ground = kWindowColor;
  painter.fillRect(QRect(0, size.height(), size.width(), box.height() + 2 * kMargin),
                   QColor(ground.R, ground.G, ground.B));
  painter.setFont(ToQFont(FootFont(), devicePixelRatio));
  const TColor ink = FootFont().Color;
  painter.setPen(QColor(ink.R, ink.G, ink.B));
  painter.drawText(box, Qt::AlignLeft | Qt::TextWordWrap, text);
}

// A view need not end in a null character, so its length is passed along.
QString CaptionText(std::string_view caption) {
  return QString::fromUtf8(caption.data(), static_cast<int>(caption.size()));
}

}  // namespace

QImage WithCaption(const QImage& picture, std::string_view caption) {
  const QString text = CaptionText(caption);
  const QRect box = CaptionBox(picture.size(), text);
  QImage captioned(picture.width(), picture.height() + box.height() + 2 * kMargin,
                   QImage::Format_RGB32);
  QPainter painter(&captioned);
  painter.drawImage(0, 0, picture);
  PaintCaption(painter, picture.size(), text, 1);
  return captioned;
}

TPictureDrawing WithCaption(TPictureDrawing picture, std::string_view caption) {
  const QString text = CaptionText(caption);
  const QSize size = picture.Size;
  const QSize whole(size.width(), size.height() + CaptionBox(size, text).height() + 2 * kMargin);
  // The painter's state is saved around the picture, so that a pen, clip or transform it sets does
  // not reach the caption.
  auto paint = [paint = picture.Paint, size, text](QPainter& painter, double devicePixelRatio) {
    painter.save();
    paint(painter, devicePixelRatio);
    painter.restore();
    PaintCaption(painter, size, text, devicePixelRatio);
  };
  std::function<QImage()> image;
  // Without an image function the result has none either. The caption is copied into a string
  // because the function may run after the caller's text is gone.
  if (picture.Image)
    image = [image = picture.Image, caption = std::string(caption)] {
      return WithCaption(image(), caption);
    };
  return {whole, std::move(paint), std::move(image)};
}

}  // namespace swaylab
