#include "PaintLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include "DesignToQt.h"

namespace swaylab {

void PaintLabel(QPainter& painter, const TDesignLabel& label, const QFont& font, int top) {
  const QFontMetrics metrics(font);
  painter.setFont(font);
  painter.setPen(ToQColor(label.Font.Color));
  const QStringList lines = ToQString(label.Caption).split('\n');
  const int boxTop = label.Box.Top - top;
  // A label shows its lines from its top; a fixed-size label cuts what lies below its box.
  painter.save();
  painter.setClipRect(QRect(label.Box.Left, boxTop, 4096, label.Box.Height));
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(label.Box.Left, boxTop + i * metrics.height() + metrics.ascent(), lines[i]);
  painter.restore();
}

}  // namespace swaylab
