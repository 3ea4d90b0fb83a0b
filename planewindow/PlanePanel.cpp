/*
 * Builds the inputs of a plane's settings and carries values between them and TPlaneSettings. The
 * constructor makes the widgets and then fills them through SetSettings with the first preset;
 * Settings reads them back, while SetRanges and SetFieldTexts replace only a part. Parameters
 * travel as combo box indices cast to and from TParameterField, and numbers as the texts typed,
 * which are not checked here.
 */
#include "PlanePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "PlanePresets.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

// Passes the length along, so the view needs no terminating zero.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }
std::string S(const QLineEdit* edit) { return edit->text().toStdString(); }

/// The most points on one axis: a plane of one row; the plane's own check tells a product too
/// large.
constexpr int kMostPerAxis = static_cast<int>(kMaxPlanePoints);

}  // namespace

// The widgets are made without a parent; adding them to the layouts gives them to this panel,
// which then deletes them.
TPlanePanel::TPlanePanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  const QString names[2] = {QStringLiteral("Across (first axis)"),
                            QStringLiteral("Up (second axis)")};
  for (int a = 0; a < 2; ++a) {
    auto* box = new QGroupBox(names[a]);
    auto* form = new QFormLayout(box);
    TAxisInputs& axis = axes_[static_cast<std::size_t>(a)];
    axis = MakeAxis(a == 0 ? QStringLiteral("across") : QStringLiteral("up"));
    form->addRow(QStringLiteral("Parameter"), axis.Field);
    form->addRow(QStringLiteral("From"), axis.From);
    form->addRow(QStringLiteral("To"), axis.To);
    form->addRow(QStringLiteral("Points"), axis.Count);
    layout->addWidget(box);
  }
  auto* fixed = new QGroupBox(QStringLiteral("Fixed parameters"));
  fixed->setToolTip(
      QStringLiteral("Every point runs with these texts; those of the two axes' "
                     "parameters are not used"));
  auto* form = new QFormLayout(fixed);
  // Each line edit is stored at its field's enum value. Settings and SetFieldTexts later go
  // through every place of fields_ without a null check, so the table must name each field once.
  for (const auto& info : kParameterFields) {
    QLineEdit* edit = MakeLine(Q(info.Help));
    edit->setObjectName(QStringLiteral("Field_") + Q(info.Name));
    fields_[static_cast<std::size_t>(info.Field)] = edit;
    form->addRow(Q(info.Name), edit);
  }
  layout->addWidget(fixed);
  auto* how = new QGroupBox(QStringLiteral("Engine"));
  auto* howForm = new QFormLayout(how);
  // The order of the items matters: index 0 is the equation and 1 the map, and the handler below,
  // Settings and SetSettings all go by these numbers.
  engine_ = new QComboBox;
  engine_->setObjectName("Engine");
  engine_->addItem(QStringLiteral("The pendulum's equation (RK4)"));
  engine_->addItem(QStringLiteral("The map"));
  engine_->setToolTip(
      QStringLiteral("What computes each point: the equation, as swaylab-sweep "
                     "computes a plane, or the program's classic map"));
  stepsPerPeriod_ = new QSpinBox;
  stepsPerPeriod_->setRange(1, 1000000);
  stepsPerPeriod_->setValue(kDefaultStepsPerPeriod);
  stepsPerPeriod_->setToolTip(QStringLiteral("The equation's Runge-Kutta steps a drive period"));
  // The steps count only for the equation. The signal comes only when the index changes, so
  // SetSettings sets the enabled state itself as well.
  connect(engine_, &QComboBox::currentIndexChanged, stepsPerPeriod_,
          [this](int index) { stepsPerPeriod_->setEnabled(index == 0); });
  howForm->addRow(QStringLiteral("Computed by"), engine_);
  howForm->addRow(QStringLiteral("Steps a period"), stepsPerPeriod_);
  continuation_ = new QCheckBox(QStringLiteral("Continue each point from its neighbour"));
  continuation_->setObjectName("Continuation");
  continuation_->setToolTip(QStringLiteral(
      "Each point starts from the state the point before it ended in, following one attractor "
      "along the axis that does not vary the drive; each such chain's first point starts from "
      "the fixed theta0 and omega0. The equation only, not the map."));
  howForm->addRow(continuation_);
  layout->addWidget(how);
  layout->addStretch(1);

  // Must stay last, as it writes to every input made above.
  SetSettings(kPlanePresets.front().Settings());
}

// Makes one axis's four inputs; the caller puts them into a form. The parameter list follows the
// order of kParameterFields, and since its index is cast to TParameterField, that order must match
// the enum's.
TPlanePanel::TAxisInputs TPlanePanel::MakeAxis(const QString& where) {
  TAxisInputs axis{};
  axis.Field = new QComboBox;
  for (const auto& info : kParameterFields) axis.Field->addItem(Q(info.Name));
  axis.Field->setToolTip(QStringLiteral("The parameter varied %1").arg(where));
  axis.From = MakeLine(QStringLiteral("The first value %1, as a field's text").arg(where));
  axis.To = MakeLine(QStringLiteral("The last value %1, as a field's text").arg(where));
  axis.Count = new QSpinBox;
  // setValue clamps to this range, so a count of 0 becomes 1.
  axis.Count->setRange(1, kMostPerAxis);
  axis.Count->setToolTip(QStringLiteral("The number of values %1, in equal steps; the plane "
                                        "holds at most 4,194,304 points")
                             .arg(where));
  return axis;
}

QLineEdit* TPlanePanel::MakeLine(const QString& tip) {
  auto* edit = new QLineEdit;
  edit->setToolTip(tip);
  // The callback is looked up when Enter is pressed, so it may be set after the panel is built;
  // until then Enter does nothing.
  connect(edit, &QLineEdit::returnPressed, this, [this] {
    if (computeAsked_) computeAsked_();
  });
  return edit;
}

// Takes the inputs as they stand. A text that is no number, or two counts whose product is too
// large, passes through and is found only when the plane is checked.
TPlaneSettings TPlanePanel::Settings() const {
  TPlaneSettings settings;
  settings.Across.Varied = static_cast<TParameterField>(axes_[0].Field->currentIndex());
  settings.Across.From = S(axes_[0].From);
  settings.Across.To = S(axes_[0].To);
  settings.Across.Count = axes_[0].Count->value();
  settings.Varied2 = static_cast<TParameterField>(axes_[1].Field->currentIndex());
  settings.From2 = S(axes_[1].From);
  settings.To2 = S(axes_[1].To);
  settings.Count2 = axes_[1].Count->value();
  // Copies the texts of the varied parameters too, so they survive a round trip through
  // SetSettings.
  for (std::size_t f = 0; f < fields_.size(); ++f) settings.Across.Texts[f] = S(fields_[f]);
  // For the map the steps box is ignored and the engine's default settings are used.
  settings.Across.Engine = engine_->currentIndex() == 0
                               ? TEngineSettings{TEngine::Ode, stepsPerPeriod_->value()}
                               : TEngineSettings{};
  settings.Continuation = continuation_->isChecked();
  return settings;
}

// Fills every input from `settings`. None of these calls asks for a computation, because
// returnPressed comes from the key and not from setText.
void TPlanePanel::SetSettings(const TPlaneSettings& settings) {
  axes_[0].Field->setCurrentIndex(static_cast<int>(settings.Across.Varied));
  axes_[0].Count->setValue(settings.Across.Count);
  axes_[1].Field->setCurrentIndex(static_cast<int>(settings.Varied2));
  axes_[1].Count->setValue(settings.Count2);
  SetRanges(settings.Across.From, settings.Across.To, settings.From2, settings.To2);
  SetFieldTexts(settings.Across.Texts);
  const bool ode = settings.Across.Engine.Engine == TEngine::Ode;
  engine_->setCurrentIndex(ode ? 0 : 1);
  stepsPerPeriod_->setValue(settings.Across.Engine.StepsPerPeriod);
  // Needed even after setCurrentIndex: when the engine stays the same, no signal comes to set it.
  stepsPerPeriod_->setEnabled(ode);
  continuation_->setChecked(settings.Continuation);
}

void TPlanePanel::SetRanges(const std::string& from, const std::string& to,
                            const std::string& from2, const std::string& to2) {
  axes_[0].From->setText(QString::fromStdString(from));
  axes_[0].To->setText(QString::fromStdString(to));
  axes_[1].From->setText(QString::fromStdString(from2));
  axes_[1].To->setText(QString::fromStdString(to2));
}

void TPlanePanel::SetFieldTexts(const TFieldTexts& texts) {
  for (std::size_t f = 0; f < fields_.size(); ++f)
    fields_[f]->setText(QString::fromStdString(texts[f]));
}

}  // namespace swaylab
