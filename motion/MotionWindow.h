/// \brief The "Motion" window: the pendulum of a run swinging in real time, with its phase
/// portrait, time series and energy, beside the main window.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "MotionClock.h"
#include "MotionTrack.h"
#include "platform/window/SaveAction.h"
#include "sim/RunParameters.h"

class QAction;
class QLabel;
class QTimer;

namespace swaylab {

class TPendulumView;
class TPhasePortraitView;
class TStripChartView;

/// Runs the run of the main window's fields step by step, at a speed from 0.1× to 1000× of real
/// time, and shows every Nth state: as many steps per frame as the wall time asks. It is an
/// ordinary window of its own: the main window and its runs go on beside it.
class TMotionWindow final : public QMainWindow {
 public:
  /// Takes its parameters from `mainFields` (the main window's fields), which outlives it.
  explicit TMotionWindow(const TParameterSource& mainFields, QWidget* parent = nullptr);
  ~TMotionWindow() override;

  /// Shows the window moving at 1× from the main window's fields; an open window comes to the
  /// front as it is.
  void Open();

  /// Reads and converts the main window's fields as a run does, and restarts from them. A text
  /// that does not convert (or a run that fails before its first step) shows the main window's
  /// error box text, and the motion shown stays as it was. False then.
  bool TakeFromMainWindow();
  /// Back to the start of the current parameters (cleared trail, series and points).
  void Restart();
  /// Restarts from a state of the phase plane, each value rounded to 4 decimals as the main
  /// window's click writes it into its fields.
  void RestartFrom(double theta, double omega);
  /// The test of the section steps, as the main window's runs take it: from the next start
  /// (Take from main window, Restart, a click) on.
  void SetSectionKind(TSectionKind section) { sectionKind_ = section; }
  /// The engine of the next start: the map's steps, or the pendulum's equation (the title
  /// names it).
  void SetEngine(TEngineSettings engine) { engine_ = engine; }
  const TEngineSettings& Engine() const { return engine_; }
  TSectionKind SectionKind() const { return sectionKind_; }
  void TogglePause();
  void Faster();
  void Slower();
  /// Pauses and makes the steps of one drive period.
  void StepPeriod();
  /// The second pendulum (key D): on, the motion starts again with a second pendulum from
  /// θ0 + 1e-6, drawn faintly, and a strip of log10 of the two pendulums' distance beside a
  /// line of slope λ₁; off, the motion goes on without it.
  void SetSecondPendulum(bool on);
  bool HasSecondPendulum() const { return secondPendulum_; }
  /// λ₁ per second of the line beside the distance (NaN where it cannot be measured).
  double GuideLambda1() const;
  TStripChartView* DistanceStrip() const { return distance_; }
  TStripChartView* SeriesStrip() const { return series_; }
  TStripChartView* EnergyStrip() const { return energy_; }
  /// Save picture (Ctrl+S): the pendulum and the plots as a PNG, through a file dialog.
  void SavePicture();
  /// The picture that SavePicture writes.
  QImage Picture() const;

  bool IsMoving() const { return moving_; }
  double Speed() const { return clock_.Speed(); }
  /// The run shown (nullptr before the first fields that convert).
  const TMotionTrack* Track() const { return track_.get(); }
  TPhasePortraitView* Portrait() const { return portrait_; }
  TPendulumView* Pendulum() const { return pendulum_; }
  QString StatusText() const;

  /// Seconds of wall time; a steady clock unless replaced (tests and benchmarks step it).
  using TWallClock = std::function<double()>;
  void SetWallClock(TWallClock clock);
  /// One frame: the steps due since the last frame (when moving), then the pictures. The
  /// window's timer calls it about sixty times a second.
  void AdvanceFrame();

  /// Asks for the path of the picture, proposing a name in the last folder used: a file dialog
  /// that leaves the other windows answering, unless replaced (tests answer at once).
  void SetSavePathAsker(TSaveAction::TPathAsker asker) { save_->SetPathAsker(std::move(asker)); }

 protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateActions();
  void CreateViews();
  void CreateStatusBar();
  /// A new track from `params`, replacing the shown one; false (with the error box) when the
  /// run fails before its first step.
  bool StartTrack(const TRunParameters& params);
  void SetMoving(bool moving);
  /// Stops at a fault: the error box, and everything drawn stays.
  void StopAtFault(const std::string& message);
  void ShowFrame(double flash);
  void UpdateStatus();
  /// The line of slope λ₁ of the current parameters beside the distance.
  void UpdateGuide();

  const TParameterSource& mainFields_;
  std::optional<TRunParameters> params_;
  TSectionKind sectionKind_ = TSectionKind::Cosine;
  TEngineSettings engine_;
  std::unique_ptr<TMotionTrack> track_;
  TMotionClock clock_;
  TWallClock wallClock_;
  double lastFrame_ = 0;
  double lastSectionAt_ = -1e9;  // wall time of the newest section step shown
  double statusShownAt_ = -1e9;  // wall time of the status texts shown
  bool moving_ = false;
  bool secondPendulum_ = false;
  // λ₁ of the line, and the parameters it was measured for (measured again for other ones).
  std::optional<double> guideLambda1_;
  TRunParameters guideParams_;
  QString ending_;  // why the motion stopped by itself: the run's end or a fault

  QTimer* timer_ = nullptr;
  TPendulumView* pendulum_ = nullptr;
  TPhasePortraitView* portrait_ = nullptr;
  TStripChartView* series_ = nullptr;
  TStripChartView* energy_ = nullptr;
  TStripChartView* distance_ = nullptr;
  QWidget* pictureArea_ = nullptr;
  QAction* pauseAction_ = nullptr;
  QAction* stepAction_ = nullptr;
  QAction* secondAction_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QLabel* timeLabel_ = nullptr;
  QLabel* stepLabel_ = nullptr;
  QLabel* pointsLabel_ = nullptr;
  QLabel* paceLabel_ = nullptr;
  std::unique_ptr<TSaveAction> save_;
};

}  // namespace swaylab
