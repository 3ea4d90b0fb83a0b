#include "FootLines.h"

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

void TFootLines::SetText(TFootLine line, const QString& text) {
  QLabel* label = Label(line);
  label->setText(text);
  label->repaint();  // at once: a run that starts now keeps the window busy
}

QString TFootLines::Text(TFootLine line) const { return Label(line)->text(); }

void TFootLines::ApplyFont(double devicePixelRatio) {
  for (QLabel* label : labels_) label->setFont(ToQFont(FootFont(), devicePixelRatio));
}

}  // namespace swaylab
