/// \brief The "Parameter plane" window: two parameters varied over ranges, each point coloured
/// by what its run settles into as the points come, beside the main window.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlaneView.h"
#include "bifurcation/MainWindowLink.h"
#include "diagram/DiagramSettings.h"
#include "platform/window/SaveAction.h"
#include "sweep/PlaneSettings.h"

class QLabel;
class QMenu;

namespace swaylab {

class TComputationFrame;
class TPlaneComputation;
class TPlanePanel;

/// A window of its own: it computes on worker threads, so that it and the main window keep
/// answering.
class TPlaneWindow final : public QMainWindow {
 public:
  /// Opens the bifurcation window on a diagram and computes it.
  using TBifurcationOpener = std::function<void(const TDiagramSettings& settings)>;

  /// `mainWindow` reaches the main window, which outlives this window.
  TPlaneWindow(TMainWindowLink mainWindow, TBifurcationOpener openBifurcation,
               QWidget* parent = nullptr);
  ~TPlaneWindow() override;

  /// Shows the window, or brings it to the front as it is.
  void Open();
  /// Compute (F5): checks the settings (a bad one is told in a box and nothing is lost) and
  /// starts. False when they make no plane.
  bool Compute();
  /// Stop (Esc): the points running stop; those done stay drawn.
  void Stop();
  /// Zooms into the points of a box (at least two each way), at the same counts.
  void Zoom(const TPlaneBox& box);
  /// Back (Backspace): the ranges before the last zoom, computed again.
  void Back();
  /// Takes the ten field texts from the main window as the fixed parameters (Ctrl+T).
  void TakeFromMainWindow();
  /// A point clicked: its ten texts into the main window's fields.
  void PickPoint(std::size_t point);
  /// The point's bifurcation diagram along an axis (0 across, 1 up): that axis's range at the
  /// point's other parameters, in the bifurcation window.
  void OpenBifurcationAlong(std::size_t point, int axis);
  /// The menu of a point: put it into the main window, its diagram along either axis.
  QMenu* PointMenu(std::size_t point);
  void ApplyPreset(std::size_t index);

  /// Save picture (Ctrl+S): the picture of swaylab-sweep --png for the points done.
  void SavePicture();
  /// Save measures (Ctrl+Shift+M): the CSV of swaylab-sweep --measures, and beside it (NAME.json)
  /// the record of --metadata with the same names.
  void SaveMeasures();

  bool IsComputing() const;
  const TPlaneComputation* Computation() const { return computation_.get(); }
  TPlanePanel* Panel() const { return panel_; }
  TPlaneView* View() const { return view_; }
  QString StatusText() const;
  /// The line of the point under the pointer.
  QString PointText() const;
  std::size_t ZoomDepth() const { return zooms_.size(); }

  void SetSavePathAsker(TSaveAction::TPathAsker asker) { save_->SetPathAsker(std::move(asker)); }
  void SetThreads(int threads) { threads_ = threads; }

  /// One tick of the window's timer: the points finished since kept and drawn.
  void Tick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateFrame();
  void UpdateActions();
  void UpdateTitle();
  void ShowPoint(std::optional<std::size_t> point);
  /// Tells why the settings make no plane, and puts the focus on the input at fault.
  void ShowSettingsError(const QString& message, QWidget* input);

  struct TRanges {
    std::string From, To, From2, To2;
  };

  TMainWindowLink mainWindow_;
  TBifurcationOpener openBifurcation_;
  TPlanePanel* panel_ = nullptr;
  TPlaneView* view_ = nullptr;
  QLabel* pointLabel_ = nullptr;
  std::unique_ptr<TComputationFrame> frame_;
  std::vector<TRanges> zooms_;
  int threads_ = 0;
  std::unique_ptr<TSaveAction> save_;
  // Last: destroying it stops the workers before the view and panel go.
  std::unique_ptr<TPlaneComputation> computation_;
};

}  // namespace swaylab
