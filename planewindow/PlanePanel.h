/// \brief The plane window's settings: the two axes with their ranges and counts, the fixed
/// fields' texts, the engine and whether the points continue from their neighbours.
#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "sweep/PlaneSettings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace swaylab {

class TPlanePanel final : public QWidget {
 public:
  explicit TPlanePanel(QWidget* parent = nullptr);

  /// What the inputs say now.
  TPlaneSettings Settings() const;
  void SetSettings(const TPlaneSettings& settings);
  /// The ranges of both axes, the counts kept (a zoom, or back).
  void SetRanges(const std::string& from, const std::string& to, const std::string& from2,
                 const std::string& to2);
  /// The fixed fields' texts (those of the axes are kept but not used).
  void SetFieldTexts(const TFieldTexts& texts);
  /// Enter in a text asks for a computation.
  void SetComputeAsked(std::function<void()> asked) { computeAsked_ = std::move(asked); }

  struct TAxisInputs {
    QComboBox* Field;
    QLineEdit* From;
    QLineEdit* To;
    QSpinBox* Count;
  };
  const TAxisInputs& Axis(int axis) const { return axes_[static_cast<std::size_t>(axis)]; }
  QLineEdit* Field(TParameterField field) const { return fields_[static_cast<std::size_t>(field)]; }
  QCheckBox* Continuation() const { return continuation_; }

 private:
  TAxisInputs MakeAxis(const QString& tip);
  QLineEdit* MakeLine(const QString& tip);

  std::array<TAxisInputs, 2> axes_{};
  std::array<QLineEdit*, kParameterFieldCount> fields_{};
  QComboBox* engine_ = nullptr;
  QSpinBox* stepsPerPeriod_ = nullptr;
  QCheckBox* continuation_ = nullptr;
  std::function<void()> computeAsked_;
};

}  // namespace swaylab
