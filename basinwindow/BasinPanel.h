/// \brief The basins window's settings: the fixed parameters, the grid of starts, the periods
/// allowed, and the button that computes them.
#pragma once

#include <QWidget>
#include <functional>

#include "BasinTexts.h"

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace swaylab {

class TBasinPanel final : public QWidget {
 public:
  explicit TBasinPanel(QWidget* parent = nullptr);

  TBasinTexts Texts() const;
  void SetTexts(const TBasinTexts& texts);
  /// The grid's ranges alone, as a zoom sets them.
  void SetRanges(const std::string& thetaLow, const std::string& thetaHigh,
                 const std::string& omegaLow, const std::string& omegaHigh);
  /// The button "Compute".
  void SetComputeAsked(std::function<void()> asked) { computeAsked_ = std::move(asked); }

  QLineEdit* QualityEdit() const { return quality_; }
  QLineEdit* FrequencyEdit() const { return frequency_; }
  QLineEdit* AmplitudeEdit() const { return amplitude_; }
  QLineEdit* PositionEdit() const { return position_; }
  QSpinBox* CellsBox() const { return cells_; }
  QLineEdit* ThetaLowEdit() const { return thetaLow_; }
  QLineEdit* ThetaHighEdit() const { return thetaHigh_; }
  QLineEdit* OmegaLowEdit() const { return omegaLow_; }
  QLineEdit* OmegaHighEdit() const { return omegaHigh_; }
  QSpinBox* MaxPeriodsBox() const { return maxPeriods_; }
  QPushButton* ComputeButton() const { return compute_; }

 private:
  QLineEdit *quality_, *frequency_, *amplitude_, *position_;
  QSpinBox* cells_;
  QLineEdit *thetaLow_, *thetaHigh_, *omegaLow_, *omegaHigh_;
  QSpinBox* maxPeriods_;
  QPushButton* compute_;
  std::function<void()> computeAsked_;
};

}  // namespace swaylab
