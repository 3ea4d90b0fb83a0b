/// \brief The "Bifurcation diagram" window: one parameter over a range of values, every value's
/// section drawn as a column as the sweep engine finishes it, beside the main window.
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "MainWindowLink.h"
#include "diagram/DiagramSettings.h"
#include "platform/window/SaveAction.h"

namespace swaylab {

class TComputationFrame;
class TDiagramComputation;
class TDiagramView;
class TSettingsPanel;

/// An ordinary window of its own: it computes on worker threads, so that it and the main
/// window keep answering, and a run in the main window leaves it answering too.
class TBifurcationWindow final : public QMainWindow {
 public:
  /// `mainWindow` reaches the main window, which outlives this window.
  explicit TBifurcationWindow(TMainWindowLink mainWindow, QWidget* parent = nullptr);
  ~TBifurcationWindow() override;

  /// Shows the window; one that was hidden takes the main window's fields again. An open one
  /// comes to the front as it is.
  void Open();

  /// Compute (F5, Ctrl+Return): checks the settings as the main window checks its fields (a
  /// text that does not convert shows the main window's error and gets the focus) and starts
  /// the computation. False when a setting does not convert.
  bool Compute();
  /// Stop (Esc): the values running stop, no new one starts; the columns done stay.
  void Stop();
  /// Back (Backspace): the range before the last zoom, computed again.
  void Back();
  /// Zooms into a parameter range, and a vertical range when given, and computes it.
  void Zoom(double from, double to, std::optional<TVerticalRange> vertical);
  /// Takes the ten field texts from the main window (Ctrl+T), and checks them. False (with the
  /// error box and the focus on the field) when one does not convert.
  bool TakeFromMainWindow();
  /// A column picked: its value into the main window's field, the diagram's other texts into
  /// the others; with `run`, the main window runs it and comes to the front.
  void PickColumn(int column, bool run);
  /// The preset "Route to chaos (amplitude 1.0 – 1.5)": the README's diagram.
  void ApplyRouteToChaos();

  /// Save picture (Ctrl+S): the diagram and strip at the window's size; with `designSize`, at
  /// 1200 × 800 with a title and caption, as swaylab-sweep's.
  void SavePicture(bool designSize = false);
  /// Save rows (Ctrl+Shift+S): the rows of the columns done, as swaylab-sweep writes them.
  void SaveRows();
  /// Save measures (Ctrl+Shift+M): each column's measures, as swaylab-sweep --measures.
  void SaveMeasures();

  bool IsComputing() const;
  const TDiagramComputation* Computation() const { return computation_.get(); }
  TDiagramView* View() const { return view_; }
  TSettingsPanel* Panel() const { return panel_; }
  QString StatusText() const;
  /// The zooms that Back returns from.
  std::size_t ZoomDepth() const { return zooms_.size(); }
  /// What the last computation asked for (its settings, with the vertical range).
  const std::optional<TDiagramSettings>& ComputedSettings() const { return computed_; }

  /// Asks for the path of a file to save, proposing a name in the last folder used: a file
  /// dialog that leaves the other windows answering, unless replaced (tests answer at once).
  void SetSavePathAsker(TSaveAction::TPathAsker asker) { save_->SetPathAsker(std::move(asker)); }
  /// The number of worker threads (every usable processor when 0).
  void SetThreads(int threads) { threads_ = threads; }

  /// One tick of the window's timer: the values finished since are kept (a slice of them),
  /// the columns done drawn, the progress shown.
  void Tick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateFrame();
  void UpdateActions();
  void UpdateTitle();
  void ShowSettingError(const ESettingError& error);

  struct TZoom {
    std::string From, To;
    std::optional<TVerticalRange> Vertical;
  };

  TMainWindowLink mainWindow_;
  TSettingsPanel* panel_ = nullptr;
  TDiagramView* view_ = nullptr;
  std::unique_ptr<TComputationFrame> frame_;
  std::unique_ptr<TDiagramComputation> computation_;
  std::optional<TDiagramSettings> computed_;
  std::optional<TVerticalRange> vertical_;  // the zoom's, for the next computation
  std::vector<TZoom> zooms_;
  int threads_ = 0;
  std::unique_ptr<TSaveAction> save_;
};

}  // namespace swaylab
