/// \brief The bifurcation window's side panel: the parameter varied and its range, the
/// diagram's columns and vertical quantity, and the texts of every value's run.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "diagram/DiagramSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace swaylab {

class TSettingsPanel final : public QWidget {
 public:
  explicit TSettingsPanel(QWidget* parent = nullptr);

  /// The settings as entered (the vertical range is the window's, not the panel's).
  TDiagramSettings Settings() const;
  /// Shows `settings` in the inputs.
  void SetSettings(const TDiagramSettings& settings);
  /// Puts the ten field texts into the run's inputs, the varied field's too.
  void SetFieldTexts(const TFieldTexts& texts);
  void SetRange(const std::string& from, const std::string& to);

  /// Gives the input that holds a setting that does not convert the focus, its text selected
  /// to be retyped.
  void FocusOn(const ESettingError& error);

  /// Enter in a text asks for a computation.
  void SetComputeAsked(std::function<void()> asked) { computeAsked_ = std::move(asked); }

  QComboBox* VariedBox() const { return varied_; }
  QLineEdit* FromEdit() const { return from_; }
  QLineEdit* ToEdit() const { return to_; }
  QSpinBox* ColumnsBox() const { return columns_; }
  QComboBox* VerticalBox() const { return vertical_; }
  QCheckBox* PerCrossingBox() const { return perCrossing_; }
  QLineEdit* FieldEdit(TParameterField field) const {
    return fields_[static_cast<std::size_t>(field)];
  }

 private:
  QWidget* CreateSweepGroup();
  QWidget* CreateRunGroup();
  QLineEdit* NewEdit(const QString& name, const QString& tip);
  /// The varied field's input takes no text: the range gives it.
  void ShowVaried();

  QComboBox* varied_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QSpinBox* columns_ = nullptr;
  QComboBox* vertical_ = nullptr;
  QCheckBox* perCrossing_ = nullptr;
  std::array<QLineEdit*, kParameterFieldCount> fields_{};
  std::function<void()> computeAsked_;
};

}  // namespace swaylab
