/*
 * Builds the inputs of a diagram's settings and carries texts between them and a TDiagramSettings,
 * without converting or checking any. The varied parameter's box governs the rest: a change of it
 * runs ShowVaried, which disables that parameter's own input. The inputs are found by field number
 * through fields_, while kRunInputs sets just the order in which they appear. Enter in any text
 * calls computeAsked_, and FocusOn leads back to the input that a failed check names.
 */
#include "SettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace swaylab {
namespace {

// A string_view need not end in a zero, so the length is passed along.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

struct TRunInput {
  TParameterField Field;
  const char* Tip;
  const char* ShortLabel = nullptr;  // where the main window's label is too long for the panel
};

/// The run's inputs in the main window's order, with its labels.
constexpr TRunInput kRunInputs[] = {
    {TParameterField::ThetaStart, "θ0, rad"},
    {TParameterField::OmegaStart, "ω0, rad/s (the run starts from ω0 + 0.00001)"},
    {TParameterField::DriveFrequency, "ωD, rad/s"},
    {TParameterField::SectionPosition, "The drive's phase of the section, rad"},
    {TParameterField::QualityFactor, "q: the damping is −ω / q"},
    {TParameterField::ForceAmplitude, "A, rad/s²"},
    {TParameterField::TotalSteps,
     "The run of each value makes this many steps of 0.0001 s, and one more", "steps"},
    {TParameterField::SkippedSteps,
     "The first steps of each value's run give no point: its transient", "skipped steps"},
    {TParameterField::VerticalScale,
     "The main window's vertical scale: it changes pixel_y in the saved rows"},
    {TParameterField::PixelSize,
     "The main window's pixel dimension: converted as the main window does"},
};

}  // namespace

// ShowVaried comes last because it works on the edits that CreateRunGroup makes and on the box
// that CreateSweepGroup fills.
TSettingsPanel::TSettingsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName("SettingsPanel");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateSweepGroup());
  layout->addWidget(CreateRunGroup());
  layout->addStretch(1);
  ShowVaried();
}

QLineEdit* TSettingsPanel::NewEdit(const QString& name, const QString& tip) {
  // Made without a parent; adding it to a form row hands it to the group, which then deletes it.
  auto* edit = new QLineEdit;
  edit->setObjectName(name);
  edit->setToolTip(tip);
  connect(edit, &QLineEdit::returnPressed, this, [this] {
    // Looked up when Enter is pressed, so the callback may be set after the panel is built, or not
    // at all.
    if (computeAsked_) computeAsked_();
  });
  return edit;
}

QWidget* TSettingsPanel::CreateSweepGroup() {
  auto* group = new QGroupBox(QStringLiteral("Sweep"));
  auto* form = new QFormLayout(group);
  varied_ = new QComboBox;
  varied_->setObjectName("VariedBox");
  // Each item carries its field's number as data, so the position in the box need not match the
  // enum, and fields that may not vary are simply left out.
  for (const auto& info : kParameterFields)
    if (MayVary(info.Field)) varied_->addItem(ToQString(info.Label), static_cast<int>(info.Field));
  varied_->setToolTip(QStringLiteral("The parameter that changes from column to column"));
  // Connected only after the items are in: adding the first one already changes the current index,
  // at a time when the edits do not exist yet.
  connect(varied_, &QComboBox::currentIndexChanged, this, [this] { ShowVaried(); });
  form->addRow(QStringLiteral("Vary"), varied_);
  from_ = NewEdit("FromEdit", QStringLiteral("The first column's value, converted as the main "
                                             "window converts its fields"));
  to_ = NewEdit("ToEdit", QStringLiteral("The last column's value"));
  form->addRow(QStringLiteral("From"), from_);
  form->addRow(QStringLiteral("To"), to_);
  columns_ = new QSpinBox;
  columns_->setObjectName("ColumnsBox");
  // The range has to come before the value: a spin box starts with a maximum of 99 and would cut
  // 400 down to it.
  columns_->setRange(1, 100000);
  columns_->setValue(400);
  columns_->setGroupSeparatorShown(true);
  columns_->setToolTip(QStringLiteral(
      "The number of values, one run each: the k-th is From + k × (To − From) / (columns − 1)"));
  form->addRow(QStringLiteral("Columns"), columns_);
  vertical_ = new QComboBox;
  vertical_->setObjectName("VerticalBox");
  // Settings and SetSettings rely on this order: index 0 is omega and index 1 theta.
  vertical_->addItem(QStringLiteral("ω, angular velocity"));
  vertical_->addItem(QStringLiteral("θ, reduced angle"));
  vertical_->setToolTip(QStringLiteral("The section's quantity drawn up the diagram"));
  form->addRow(QStringLiteral("Up"), vertical_);
  perCrossing_ = new QCheckBox(QStringLiteral("One point per crossing"));
  perCrossing_->setObjectName("PerCrossingBox");
  perCrossing_->setToolTip(
      QStringLiteral("Keep the middle one of each run of consecutive section steps, as "
                     "swaylab-sweep --per-crossing"));
  form->addRow(perCrossing_);
  return group;
}

QWidget* TSettingsPanel::CreateRunGroup() {
  auto* group = new QGroupBox(QStringLiteral("Each value's run"));
  group->setToolTip(
      QStringLiteral("The texts of the other fields, converted as the main "
                     "window converts them"));
  auto* form = new QFormLayout(group);
  for (const TRunInput& input : kRunInputs) {
    QLineEdit* edit = NewEdit(QStringLiteral("Field%1").arg(static_cast<int>(input.Field)),
                              QString::fromUtf8(input.Tip));
    // Stored by field number and not by row, so the rows can be reordered freely. Every field of
    // kParameterFields needs its row, as Settings and SetFieldTexts use the edits without a null
    // check.
    fields_[static_cast<std::size_t>(input.Field)] = edit;
    form->addRow(input.ShortLabel != nullptr ? QString::fromUtf8(input.ShortLabel)
                                             : ToQString(FieldInfo(input.Field).Label),
                 edit);
  }
  return group;
}

void TSettingsPanel::ShowVaried() {
  const auto varied = static_cast<TParameterField>(varied_->currentData().toInt());
  for (const auto& info : kParameterFields) {
    QLineEdit* edit = FieldEdit(info.Field);
    if (edit == nullptr) continue;
    const bool isVaried = info.Field == varied;
    // A disabled edit keeps its text, so the old value is there again when another parameter is
    // varied.
    edit->setEnabled(!isVaried);
    // The placeholder shows only while the edit is empty.
    edit->setPlaceholderText(isVaried ? QStringLiteral("varied") : QString());
    if (isVaried) edit->setToolTip(QStringLiteral("Varied: from From to To, one value a column"));
  }
}

// The texts are taken as typed, the varied field's included, and whoever uses the settings has to
// convert them. The vertical range stays unset.
TDiagramSettings TSettingsPanel::Settings() const {
  TDiagramSettings settings;
  settings.Varied = static_cast<TParameterField>(varied_->currentData().toInt());
  settings.From = from_->text().toStdString();
  settings.To = to_->text().toStdString();
  settings.Count = columns_->value();
  for (const auto& info : kParameterFields)
    settings.Texts[static_cast<std::size_t>(info.Field)] =
        FieldEdit(info.Field)->text().toStdString();
  settings.Vertical = vertical_->currentIndex() == 1 ? TVertical::Theta : TVertical::Omega;
  settings.PerCrossing = perCrossing_->isChecked();
  return settings;
}

void TSettingsPanel::SetSettings(const TDiagramSettings& settings) {
  // The field must be one that the box offers: for any other, findData gives -1 and the box is
  // left with no selection. A real change of index also runs ShowVaried through the signal.
  varied_->setCurrentIndex(varied_->findData(static_cast<int>(settings.Varied)));
  SetRange(settings.From, settings.To);
  // The spin box holds the count to its range, so 200000 would show as 100000.
  columns_->setValue(settings.Count);
  SetFieldTexts(settings.Texts);
  vertical_->setCurrentIndex(settings.Vertical == TVertical::Theta ? 1 : 0);
  perCrossing_->setChecked(settings.PerCrossing);
}

void TSettingsPanel::SetFieldTexts(const TFieldTexts& texts) {
  // Setting a text from code works on a disabled edit too, so the varied field is filled like the
  // others.
  for (const auto& info : kParameterFields)
    FieldEdit(info.Field)
        ->setText(QString::fromStdString(texts[static_cast<std::size_t>(info.Field)]));
}

void TSettingsPanel::SetRange(const std::string& from, const std::string& to) {
  from_->setText(QString::fromStdString(from));
  to_->setText(QString::fromStdString(to));
}

void TSettingsPanel::FocusOn(const ESettingError& error) {
  // A disabled input takes no focus, so this counts on a Field error naming a fixed field, as
  // TDiagramValues throws it. Errors of the varied parameter lead to From or To.
  QLineEdit* edit = error.Input() == TSettingInput::From ? from_
                    : error.Input() == TSettingInput::To ? to_
                                                         : FieldEdit(error.Field());
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

}  // namespace swaylab
