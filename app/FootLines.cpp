#include "FootLines.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/canvas/ProgramFonts.h"

namespace swaylab {

TFont FootFont() { return kHintLabel.Font; }

TFootLines::TFootLines(QWidget& window) {
  const char* names[] = {"FootRunLine", "FootMeasuresLine", "FootSectionNote"};
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    auto* label = new QLabel(&window);
    label->setObjectName(names[i]);
    const TBox& box = kFootLineBoxes[i];
    label->setGeometry(box.Left, box.Top, box.Width, box.Height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    const TColor ink = FootFont().Color;
    palette.setColor(QPalette::WindowText, QColor(ink.R, ink.G, ink.B));
    label->setPalette(palette);
    label->setFont(ToQFont(FootFont()));
    labels_[i] = label;
  }
}

QString TextForFace(const QString& text, const QFont& font) {
  constexpr QChar kMinus(0x2212), kEnDash(0x2013);
  if (!text.contains(kMinus)) return text;
  // A minus sign is as wide as a plus sign; the bitmap face's is twice as wide, a dash.
  const QFontMetrics metrics(font);
  if (metrics.inFont(kMinus) && metrics.horizontalAdvance(kMinus) <= metrics.horizontalAdvance('+'))
    return text;
  return QString(text).replace(kMinus, kEnDash);
}

void TFootLines::SetText(TFootLine line, const QString& text) {
  texts_[static_cast<std::size_t>(line)] = text;
  Show(static_cast<std::size_t>(line));
}

void TFootLines::Show(std::size_t line) {
  labels_[line]->setText(TextForFace(texts_[line], labels_[line]->font()));
}

void TFootLines::ApplyFont(double devicePixelRatio) {
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    labels_[i]->setFont(ToQFont(FootFont(), devicePixelRatio));
    Show(i);
  }
}

}  // namespace swaylab
