/*
 * Builds and updates the foot of the main window: a painted band with the hint line, and three
 * text labels lying on it. A text goes in through SetText, is stored as given, and reaches its
 * label only after TextForFace has adapted it to the label's font. ApplyFont therefore shows each
 * stored text again, because another face may need another minus sign.
 */
#include "FootLines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "DesignToQt.h"
#include "HelpText.h"
#include "PaintLabel.h"
#include "platform/canvas/ProgramFonts.h"

namespace swaylab {
namespace {

/// A foot line that a left click acts on, when it has something to do.
class TClickableLine final : public QLabel {
 public:
  using QLabel::QLabel;
  // Empty until SetMeasuresClick fills it; the release handler tests it before the call.
  std::function<void()> Click;

 protected:
  // Acts on the release and only inside the label, so dragging off the line before letting go
  // cancels the click.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && Click && rect().contains(event->position().toPoint()))
      Click();
    QLabel::mouseReleaseEvent(event);
  }
};

}  // namespace

TFont FootFont() { return kHintLabel.Font; }

TFootArea::TFootArea(QWidget* parent) : QWidget(parent), hintFont_(ToQFont(kHintLabel.Font)) {
  setObjectName("FootArea");
  // Qt does not erase the ground of an opaque widget, so paintEvent must fill the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(QStringLiteral("F1 opens the help: every key, mouse action and window"));
}

void TFootArea::ApplyFont(double devicePixelRatio) {
  hintFont_ = ToQFont(kHintLabel.Font, devicePixelRatio);
  update();
}

void TFootArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToQColor(kWindowColor));
  PaintLabel(painter, kHintLabel, hintFont_, kFootTop);
}

// The area is a child of the window and the labels are children of the area: Qt's parents delete
// them, and the pointers kept here own nothing.
TFootLines::TFootLines(QWidget& window) : area_(new TFootArea(&window)) {
  area_->setGeometry(0, kFootTop, window.width(), kFootHeight);
  const char* names[] = {"FootRunLine", "FootMeasuresLine", "FootSectionNote"};
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    // SetMeasuresClick casts this label to TClickableLine without a check, so the measures line
    // must be made as one.
    QLabel* label = i == static_cast<std::size_t>(TFootLine::Measures) ? new TClickableLine(area_)
                                                                       : new QLabel(area_);
    label->setObjectName(names[i]);
    const TBox& box = kFootLineBoxes[i];
    // The boxes are in the design's coordinates, the labels in the area's: the measures line at y
    // 758 lies at 758 - 724 = 34.
    label->setGeometry(box.Left, box.Top - kFootTop, box.Width, box.Height);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    const TColor ink = FootFont().Color;
    palette.setColor(QPalette::WindowText, QColor(ink.R, ink.G, ink.B));
    label->setPalette(palette);
    label->setFont(ToQFont(FootFont()));
    labels_[i] = label;
  }
  Label(TFootLine::Run)
      ->setToolTip(
          QStringLiteral("How the last run stands: running, done, continued, stopped or ended by a "
                         "fault, with its steps"));
  Label(TFootLine::Measures)->setToolTip(ToQString(MeasuresTip()));
  Label(TFootLine::SectionNote)
      ->setToolTip(
          QStringLiteral("What the cosine test does at the section position in the "
                         "field; right-click the plot for \"Section at the exact phase\""));
}

QString TextForFace(const QString& text, const QFont& font) {
  constexpr QChar kMinus(0x2212), kEnDash(0x2013);
  if (!text.contains(kMinus)) return text;
  // A minus sign is as wide as a plus sign; the bitmap face's is twice as wide, a dash.
  const QFontMetrics metrics(font);
  // With a plus 6 pixels wide, a minus of 6 stays and one of 12 becomes an en dash; a face without
  // the minus gets the dash too.
  if (metrics.inFont(kMinus) && metrics.horizontalAdvance(kMinus) <= metrics.horizontalAdvance('+'))
    return text;
  return QString(text).replace(kMinus, kEnDash);
}

void TFootLines::SetText(TFootLine line, const QString& text) {
  // The unadapted text is kept, so a later face with a good minus sign can still show it.
  texts_[static_cast<std::size_t>(line)] = text;
  Show(static_cast<std::size_t>(line));
}

void TFootLines::Show(std::size_t line) {
  labels_[line]->setText(TextForFace(texts_[line], labels_[line]->font()));
}

void TFootLines::ApplyFont(double devicePixelRatio) {
  area_->ApplyFont(devicePixelRatio);
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    labels_[i]->setFont(ToQFont(FootFont(), devicePixelRatio));
    Show(i);
  }
}

void TFootLines::SetMeasuresClick(std::function<void()> click) {
  auto* line = static_cast<TClickableLine*>(Label(TFootLine::Measures));
  line->Click = std::move(click);
  line->setCursor(Qt::PointingHandCursor);
}

}  // namespace swaylab
