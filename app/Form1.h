/// \brief The main window: the parameter fields, readouts, buttons, progress bar and the plot,
/// with the Run, Clear and Exit commands.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "platform/canvas/ImageCanvas.h"
#include "sim/RunParameters.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace swaylab {

class TForm1 final : public QWidget {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  /// Run: reads the fields, runs the simulation and draws it; an error ends it with the
  /// error box.
  void Button3Click();
  /// Exit: ends the program.
  void Button4Click();
  /// Clear: wipes every point, axis and label that runs drew; keeps fields and readouts.
  void Button5Click();

  QLineEdit* ParameterEdit(TParameterField field) const;
  /// 0: time (MaskEdit1), 1: angular velocity (MaskEdit2), 2: angle (MaskEdit3).
  QLineEdit* Readout(int index) const { return readouts_[index]; }
  QProgressBar* ProgressBar() const { return progressBar_; }
  bool IsRunning() const { return running_; }

  /// The window's own drawing: ground, frame, labels and whatever runs drew on them.
  const QImage& Plot() const { return plot_; }
  TCanvas& PlotCanvas() { return *canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  void SetTabOrder();
  /// Paints the window's ground into the plot image: maroon, the frame and the labels.
  void PaintGround(const QRect& area);
  void EnsurePlotCovers(const QSize& size);

  std::array<QLineEdit*, kParameterFieldCount> edits_{};
  std::array<QLineEdit*, 3> readouts_{};
  QPushButton* runButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  QImage plot_;
  std::unique_ptr<TImageCanvas> canvas_;
  bool running_ = false;
};

}  // namespace swaylab
