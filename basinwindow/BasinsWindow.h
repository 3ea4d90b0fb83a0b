/// \brief The "Basins of attraction" window: a grid of starts at the main window's parameters,
/// drawn start by start as the basins' threads end them, with the attractors and diagnostics.
#pragma once

#include <QImage>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BasinTexts.h"
#include "bifurcation/MainWindowLink.h"
#include "platform/window/SaveAction.h"

class QLabel;

namespace swaylab {

class TBasinLegend;
class TComputationFrame;
class TBasinPanel;
class TBasinRun;
class TBasinView;
struct TBasinBox;

/// A window of its own beside the main window; it computes on worker threads, so that both
/// keep answering.
class TBasinsWindow final : public QMainWindow {
 public:
  /// `mainWindow` reaches the main window, which outlives this window.
  explicit TBasinsWindow(TMainWindowLink mainWindow, QWidget* parent = nullptr);
  ~TBasinsWindow() override;

  /// Shows the window; one that was hidden takes the main window's parameters again. An open
  /// one comes to the front as it is.
  void Open();
  /// Takes q, ωD, g and the section's position from the main window's fields (Ctrl+T).
  void TakeFromMainWindow();

  /// Compute (F5): reads the settings as swaylab-basins reads its options (one that makes no
  /// basin shows its error) and starts computing. False when the settings make no basin.
  bool Compute();
  /// Stop (Esc): the threads stop at their next drive period; the starts ended stay drawn.
  void Stop();
  /// A box dragged: its ranges become the grid's, computed again at the same N.
  void Zoom(const TBasinBox& box);
  /// Back (Backspace): the ranges before the last zoom, computed again.
  void Back();
  /// A start clicked: its θ0 and ω0 and the basin's parameters go into the main window.
  void PickStart(int i, int j);
  void ApplyPreset(const TBasinTexts& texts, const QString& name);

  /// Save picture (Ctrl+S), labels (Ctrl+Shift+S) and record (Ctrl+Shift+J): the files that
  /// swaylab-basins --png, --labels and --json write, of a complete basin.
  void SavePicture();
  void SaveLabels();
  void SaveRecord();

  bool IsComputing() const;
  const TBasinRun* Run() const { return run_.get(); }
  TBasinPanel* Panel() const { return panel_; }
  TBasinView* View() const { return view_; }
  TBasinLegend* Legend() const { return legend_; }
  /// The picture as drawn so far: one pixel per start, ω0 up.
  const QImage& Picture() const { return picture_; }
  QString StatusText() const;
  std::size_t ZoomDepth() const { return zooms_.size(); }

  /// Replaces the file dialog (tests answer at once).
  void SetSavePathAsker(TSaveAction::TPathAsker asker) { save_->SetPathAsker(std::move(asker)); }
  /// The number of worker threads (every usable processor when 0).
  void SetThreads(int threads) { threads_ = threads; }

  /// One tick of the window's timer: the starts ended since drawn, the progress shown, and
  /// the end reported.
  void Tick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateFrame();
  void UpdateActions();
  void UpdateTitle();
  void ShowPoint(int i, int j);
  /// The run's basin if it is complete, or a note in the status line and nothing.
  const TBasinRun* CompleteRun(const QString& what);

  struct TRanges {
    std::string ThetaLow, ThetaHigh, OmegaLow, OmegaHigh;
  };

  TMainWindowLink mainWindow_;
  TBasinPanel* panel_ = nullptr;
  TBasinView* view_ = nullptr;
  TBasinLegend* legend_ = nullptr;
  std::unique_ptr<TComputationFrame> frame_;
  QLabel* pointLabel_ = nullptr;
  std::unique_ptr<TBasinRun> run_;
  TBasinTexts computed_;  // the texts of run_
  QImage picture_;
  std::vector<TRanges> zooms_;
  int threads_ = 0;
  std::unique_ptr<TSaveAction> save_;
};

}  // namespace swaylab
