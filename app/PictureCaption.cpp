#include "PictureCaption.h"

#include <QFontMetrics>
#include <QPainter>

#include "FootLines.h"
#include "WindowDesign.h"
#include "platform/canvas/ProgramFonts.h"

namespace swaylab {
namespace {

constexpr int kMargin = 6;

}  // namespace

QImage WithCaption(const QImage& picture, std::string_view caption) {
  const QFont font = ToQFont(FootFont());
  const QString text = QString::fromUtf8(caption.data(), static_cast<int>(caption.size()));
  const int width = picture.width() - 2 * kMargin;
  const QRect textBox = QFontMetrics(font).boundingRect(QRect(0, 0, width, 4096),
                                                        Qt::AlignLeft | Qt::TextWordWrap, text);
  QImage captioned(picture.width(), picture.height() + textBox.height() + 2 * kMargin,
                   QImage::Format_RGB32);
  const TColor ground = kWindowColor;
  captioned.fill(QColor(ground.R, ground.G, ground.B));
  QPainter painter(&captioned);
  painter.drawImage(0, 0, picture);
  painter.setFont(font);
  const TColor ink = FootFont().Color;
  painter.setPen(QColor(ink.R, ink.G, ink.B));
  painter.drawText(QRect(kMargin, picture.height() + kMargin, width, textBox.height()),
                   Qt::AlignLeft | Qt::TextWordWrap, text);
  return captioned;
}

}  // namespace swaylab
