/*
 * Builds the form for a basin's settings and carries its values to and from TBasinTexts.
 * Parameters and range bounds stay as typed text, unchecked here, while the grid size and period
 * limit are spin boxes that hold only numbers in range. The constructor makes the fields, lays
 * them out and then fills them through SetTexts, the way a caller sets them later. Pressing the
 * button only calls computeAsked_; nothing is computed here.
 */
#include "BasinPanel.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace swaylab {
namespace {

// The edit has no validator, so it accepts any text. It has no parent yet either: the layout it is
// added to supplies one.
QLineEdit* TextEdit(const char* name, const QString& tip) {
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setToolTip(tip);
  return edit;
}

QSpinBox* NumberBox(const char* name, int low, int high, const QString& tip) {
  auto* box = new QSpinBox;
  box->setObjectName(name);
  // A spin box runs from 0 to 99 unless told otherwise, so without this a grid of 200 would be cut
  // to 99.
  box->setRange(low, high);
  box->setToolTip(tip);
  box->setGroupSeparatorShown(true);
  return box;
}

/// Two edits side by side: a range's low and high.
QWidget* Pair(QLineEdit* low, QLineEdit* high) {
  // Adding the edits to the layout makes them children of this widget, so a form can take both as
  // a single field.
  auto* pair = new QWidget;
  auto* layout = new QHBoxLayout(pair);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(low);
  layout->addWidget(high);
  return pair;
}

// Spaces around the text are dropped, as pasting often brings them; the rest is passed on as
// typed, in UTF-8, and may be empty.
std::string Text(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

/// Sets the text shown from its start: a long number such as -3.1415926535897931 keeps its sign
/// in view (setText alone leaves the cursor, and the view, at its end).
void SetText(QLineEdit* edit, const std::string& text) {
  // The order matters: setText moves the cursor to the end, so the cursor is put back afterwards.
  edit->setText(QString::fromStdString(text));
  edit->setCursorPosition(0);
}

}  // namespace

TBasinPanel::TBasinPanel(QWidget* parent) : QWidget(parent) {
  quality_ = TextEdit("Quality", QStringLiteral("The quality factor q: the damping is 1/q"));
  frequency_ = TextEdit("Frequency", QStringLiteral("The drive's angular frequency ωD"));
  amplitude_ = TextEdit("Amplitude", QStringLiteral("The drive's amplitude g"));
  position_ = TextEdit("Position",
                       QStringLiteral("The section's position within the drive period, 0 to 2π: "
                                      "the starts are the state at that phase"));
  // The upper limit is the window's own, kMostWindowCells.
  cells_ = NumberBox("Cells", 1, kMostWindowCells,
                     QStringLiteral("N × N starts: N across (θ0) and N up (ω0)"));
  thetaLow_ = TextEdit("ThetaLow", QStringLiteral("The starts' lowest angle θ0, radians"));
  thetaHigh_ = TextEdit("ThetaHigh", QStringLiteral("The starts' highest angle θ0, radians"));
  omegaLow_ = TextEdit("OmegaLow", QStringLiteral("The starts' lowest ω0, rad/s"));
  omegaHigh_ = TextEdit("OmegaHigh", QStringLiteral("The starts' highest ω0, rad/s"));
  maxPeriods_ = NumberBox("MaxPeriods", 1, 100'000'000,
                          QStringLiteral("The drive periods a start may run before it counts as "
                                         "unresolved (label −1)"));
  compute_ = new QPushButton(QStringLiteral("Compute"));
  compute_->setObjectName("ComputeButton");
  compute_->setToolTip(QStringLiteral("Compute the basins of these settings (F5)"));
  // The callback is tested at each click, not here, so it may be set after construction; until
  // then a click does nothing. With the panel as context, the connection ends when the panel is
  // destroyed.
  connect(compute_, &QPushButton::clicked, this, [this] {
    if (computeAsked_) computeAsked_();
  });

  auto* parameters = new QGroupBox(QStringLiteral("Parameters"));
  auto* fixed = new QFormLayout(parameters);
  fixed->addRow(QStringLiteral("Quality q"), quality_);
  fixed->addRow(QStringLiteral("Frequency ωD"), frequency_);
  fixed->addRow(QStringLiteral("Amplitude g"), amplitude_);
  fixed->addRow(QStringLiteral("Position"), position_);
  auto* grid = new QGroupBox(QStringLiteral("Grid of starts"));
  auto* starts = new QFormLayout(grid);
  starts->addRow(QStringLiteral("Grid N"), cells_);
  // Both bounds share a row, in the low, high order that Pair and the label follow.
  starts->addRow(QStringLiteral("θ0 from, to"), Pair(thetaLow_, thetaHigh_));
  starts->addRow(QStringLiteral("ω0 from, to"), Pair(omegaLow_, omegaHigh_));
  starts->addRow(QStringLiteral("Max periods"), maxPeriods_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(parameters);
  layout->addWidget(grid);
  layout->addWidget(compute_);
  // Comes last because SetTexts writes to every field and so needs them all to exist. The form
  // thus opens with the settings of WadaBasins, not with blanks.
  SetTexts(WadaBasins());
}

// Reads the fields as they stand at the call. The bounds keep their typed digits rather than
// passing through a double, so nothing is rounded here, but they may not be numbers at all.
TBasinTexts TBasinPanel::Texts() const {
  TBasinTexts texts;
  texts.Quality = Text(quality_);
  texts.Frequency = Text(frequency_);
  texts.Amplitude = Text(amplitude_);
  texts.Position = Text(position_);
  texts.Cells = cells_->value();
  texts.ThetaLow = Text(thetaLow_);
  texts.ThetaHigh = Text(thetaHigh_);
  texts.OmegaLow = Text(omegaLow_);
  texts.OmegaHigh = Text(omegaHigh_);
  texts.MaxPeriods = maxPeriods_->value();
  return texts;
}

// Replaces every field. The spin boxes pull a number outside their range to the nearest limit, so
// Texts may return another number than was given: MaxPeriods 0 comes back as 1.
void TBasinPanel::SetTexts(const TBasinTexts& texts) {
  SetText(quality_, texts.Quality);
  SetText(frequency_, texts.Frequency);
  SetText(amplitude_, texts.Amplitude);
  SetText(position_, texts.Position);
  cells_->setValue(texts.Cells);
  SetRanges(texts.ThetaLow, texts.ThetaHigh, texts.OmegaLow, texts.OmegaHigh);
  maxPeriods_->setValue(texts.MaxPeriods);
}

// Changes the four bounds alone, leaving the parameters, the grid size and the period limit as the
// user has them. The bounds come as text, so the digits shown are the caller's choice.
void TBasinPanel::SetRanges(const std::string& thetaLow, const std::string& thetaHigh,
                            const std::string& omegaLow, const std::string& omegaHigh) {
  SetText(thetaLow_, thetaLow);
  SetText(thetaHigh_, thetaHigh);
  SetText(omegaLow_, omegaLow);
  SetText(omegaHigh_, omegaHigh);
}

}  // namespace swaylab
