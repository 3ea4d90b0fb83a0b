/// \brief The main window: the parameter fields, readouts, buttons, progress bar and the plot,
/// with the Run, Clear and Exit commands.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <stop_token>

#include "FootLines.h"
#include "ode/Engine.h"
#include "platform/window/SaveAction.h"
#include "sim/PhaseSection.h"
#include "sim/RunParameters.h"
#include "sim/SectionRows.h"

class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace swaylab {

/// The main window's actions: the plot's context menu and the program's menu bar hold the same
/// objects, so that keys and checks stay in step.
struct TFormActions {
  QAction* SavePicture = nullptr;
  QAction* SaveSectionCsv = nullptr;
  QAction* CopyPicture = nullptr;
  QAction* Motion = nullptr;
  QAction* Bifurcation = nullptr;
  QAction* Basins = nullptr;
  QAction* Plane = nullptr;
  QMenu* Presets = nullptr;
  QAction* Continue = nullptr;
  QAction* ExactPhase = nullptr;
  QMenu* Engine = nullptr;
  QAction* Caption = nullptr;
  QAction* Help = nullptr;  // F1, in the menu bar only
  QAction* Exit = nullptr;  // as the "Exit" button, in the menu bar only
};

class TFormRun;
struct TMainWindowLink;
class TBasinsWindow;
class TPlaneWindow;
class TBifurcationWindow;
class TMotionWindow;
class TCanvas;
class THelpWindow;
class TPlotSurface;
struct TDroppedInput;
struct TRunDisplay;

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
  /// Continue (Ctrl+R): the last run makes TotalSteps + 1 more steps from where it ended, with
  /// its own parameters and section, without clearing; its rows go on in the same store.
  void ContinueRun();

  /// Picture and data of the last run, for the keys and the plot's context menu.
  /// Save picture (Ctrl+S): a PNG of the client area around the plot, 782 x 660.
  void SavePicture();
  /// Save section as CSV (Ctrl+Shift+S): the last run's section rows, every one or one per
  /// crossing (the dialog's two filters), as swaylab-section writes them, and beside them
  /// NAME.json, the record of how they were made.
  void SaveSectionCsv();
  /// Copy picture (Ctrl+C, unless a field has text selected): the same picture to the
  /// clipboard.
  void CopyPicture();
  /// Motion… (Ctrl+M): opens the motion window on the fields' run, or brings it to the front.
  void ShowMotion();
  /// The motion window once it has been opened (nullptr before).
  TMotionWindow* MotionWindow() const { return motion_.get(); }
  /// Bifurcation diagram… (Ctrl+B): opens the bifurcation window, or brings it to the front.
  void ShowBifurcation();
  /// The bifurcation window once it has been opened (nullptr before).
  TBifurcationWindow* BifurcationWindow() const { return bifurcation_.get(); }
  /// Basins of attraction… (Ctrl+Shift+A): opens the basins window, or brings it to the front.
  void ShowBasins();
  /// The basins window once it has been opened (nullptr before).
  TBasinsWindow* BasinsWindow() const { return basins_.get(); }
  /// Parameter plane… (Ctrl+Shift+P): opens the plane window, or brings it to the front.
  void ShowPlane();
  /// The plane window once it has been opened (nullptr before).
  TPlaneWindow* PlaneWindow() const { return plane_.get(); }
  /// Help (F1): opens the help window at the section under `anchor` (HelpText.h), or brings
  /// it to the front.
  void ShowHelp(const QString& anchor = {});
  /// The help window once it has been opened (nullptr before).
  THelpWindow* HelpWindow() const { return help_.get(); }
  /// A preset: clears the plot, fills the ten fields with its texts and runs them.
  void ApplyPreset(std::size_t index);
  /// An attractor preset: the equation's engine, then the preset's fields, run.
  void ApplyAttractorPreset(std::size_t index);
  /// Clears the plot, fills the fields with `texts` and runs.
  void RunPresetTexts(const std::array<std::string, kParameterFieldCount>& texts);
  /// The context menu of the plot: the three actions above, Motion…, the bifurcation and basins
  /// windows, the presets, Continue and the two checkable items below.
  QMenu* PlotMenu() const { return plotMenu_; }
  /// Every action of the window, for its menu bar.
  const TFormActions& Actions() const { return actions_; }
  /// The hint line and the three foot lines: in the form at y 724 until the program's frame
  /// takes them out of the scrolled design.
  QWidget* FootArea() const;
  /// The tooltip of the design's label under `point` (its meaning and unit), empty where none.
  QString CaptionToolTipAt(const QPoint& point) const;
  /// "Section at the exact phase": runs take TSectionKind::Phase; remembered between starts.
  QAction* ExactPhaseAction() const { return actions_.ExactPhase; }
  /// "Engine", a submenu beside it: the map (the program's classic numbers) or the pendulum's
  /// equation computes the runs here, in the bifurcation window and in the motion window;
  /// remembered between starts.
  QAction* EngineAction(TEngine engine) const {
    return engineActions_[engine == TEngine::Map ? 0 : 1];
  }
  /// The engine that runs take now.
  TEngineSettings EngineSettings() const;
  /// "Caption on saved pictures": the picture gets a caption of the run's fixed parameters.
  QAction* CaptionAction() const { return actions_.Caption; }
  /// The picture that Save picture writes: the plot's ground, frame and title with what runs
  /// drew on them, 782 x 660, and the caption under it when asked for.
  QImage PlotPicture() const;
  /// The caption of a captioned picture: the run drawn last, or the one the fields describe.
  std::string PlotCaption() const;
  /// The rows of the last run (or of the current one).
  const TSectionRowStore& SectionRows() const { return rows_; }
  /// The last run (nullptr before the first, or after a Run whose fields did not convert).
  const TFormRun* LastRun() const { return run_.get(); }
  /// What a foot line says.
  QString FootText(TFootLine line) const { return foot_->Text(line); }

  /// Asks for the path of a file to save, proposing a name in the last folder used: a file
  /// dialog that waits for the user, unless replaced (tests answer without one).
  void SetSavePathAsker(TSaveAction::TPathAsker asker) { save_->SetPathAsker(std::move(asker)); }

  QLineEdit* ParameterEdit(TParameterField field) const;
  /// 0: time (MaskEdit1), 1: angular velocity (MaskEdit2), 2: angle (MaskEdit3).
  QLineEdit* Readout(int index) const { return readouts_[index]; }
  QProgressBar* ProgressBar() const { return progressBar_; }
  bool IsRunning() const { return running_; }
  /// True once Esc, Exit or the close button asked the run to stop.
  bool StopRequested() const { return runStop_.stop_requested(); }

  /// The window's own drawing: ground, frame, labels and whatever runs drew on them.
  const QImage& Plot() const;
  /// What runs draw on: the plot image and the saved picture at once.
  TCanvas& PlotCanvas();
  /// What a run shows as it goes: the plot, the progress bar and the readouts.
  TRunDisplay RunDisplay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  /// What the bifurcation and basins windows reach of this window: its fields and a run.
  TMainWindowLink Link();
  void CreateActions();
  void ShowHelpContents() { ShowHelp(); }
  /// The controls' fonts for the scale of the window's screen.
  void ApplyWidgetFonts();
  /// Input dropped during a run: Esc stops the run; Exit and the close button stop it and
  /// end the program once it has stopped.
  void OnInputDuringRun(const TDroppedInput& input);
  /// Makes the run's steps: a new run's (Run) or the last run's next ones (Continue), and tells
  /// in the foot how they ended.
  void MakeSteps(bool continued);
  /// The "Engine" submenu of the plot's menu.
  void CreateEngineMenu();
  /// The fields' texts and the section that Run would take now.
  TFieldTexts FieldTexts() const;
  TSectionKind SectionKind() const;
  /// The note on the position field's text under the cosine test.
  void ShowSectionNote();
  void StartFromPoint(int x, int y);
  void CreateControls();
  void SetTabOrder();

  std::array<QLineEdit*, kParameterFieldCount> edits_{};
  std::array<QLineEdit*, 3> readouts_{};
  QPushButton* runButton_ = nullptr;
  QPushButton* clearButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QProgressBar* progressBar_ = nullptr;
  std::unique_ptr<TPlotSurface> surface_;
  bool running_ = false;
  std::stop_source runStop_;
  bool exitAfterRun_ = false;
  bool exitPressed_ = false;  // during a run: the left button went down over "Exit"
  double fontPixelRatio_ = 0;
  TSectionRowStore rows_;
  std::unique_ptr<TFormRun> run_;
  std::unique_ptr<TFootLines> foot_;
  QMenu* plotMenu_ = nullptr;
  TFormActions actions_;
  std::array<QAction*, 2> engineActions_{};  // the map's, the equation's
  QString csvFilter_;                        // the CSV dialog's filter chosen last
  std::unique_ptr<TSaveAction> save_;
  std::unique_ptr<TParameterSource> fields_;  // the fields' texts, for the motion window
  std::unique_ptr<TMotionWindow> motion_;
  std::unique_ptr<TBifurcationWindow> bifurcation_;  // goes before the fields: its threads end
  std::unique_ptr<TBasinsWindow> basins_;            // goes first: its threads end with it
  std::unique_ptr<THelpWindow> help_;
  std::unique_ptr<TPlaneWindow> plane_;  // goes first: its threads end with it
};

}  // namespace swaylab
