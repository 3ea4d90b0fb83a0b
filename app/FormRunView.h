/// \brief The main window's side of a run: progress, readouts and drawing out.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <array>
#include <stop_token>

#include "plot/RunPicture.h"
#include "sim/RunObserver.h"
#include "sim/RunParameters.h"
#include "sim/RunPendulum.h"
#include "sim/SectionRows.h"

class QLineEdit;
class QProgressBar;
class QWidget;

namespace swaylab {

class TForm1;
class TFormRun;
struct TOdeRunEnd;
class TPlotSurface;

/// The window's parameter fields, read by a run.
class TFormFields final : public TParameterSource {
 public:
  explicit TFormFields(const TForm1& form) : form_(form) {}
  std::string ParameterText(TParameterField field) const override;

 private:
  const TForm1& form_;
};

/// What a run shows as it goes.
struct TRunDisplay {
  TPlotSurface& Plot;
  /// The widget that shows the plot.
  QWidget& PlotWidget;
  QProgressBar& Progress;
  /// Time, angular velocity and angle.
  std::array<QLineEdit*, 3> Readouts;
};

/// Draws the run onto the window's plot and keeps the window alive: about sixty times a second
/// it shows the newest readouts and drawing and lets the window paint itself (input is blocked
/// by the caller meanwhile).
class TFormRunView final : public TRunObserver {
 public:
  /// Keeps the run's section rows in `rows`.
  TFormRunView(const TRunDisplay& display, TSectionRowStore& rows);

  /// Makes the run's next steps (TotalSteps + 1 of them). Its first steps draw the axes before
  /// them; steps that complete draw the axes again, over the points.
  TRunEnding Advance(TPendulumRun& run, std::stop_token stop);
  /// The equation's whole run (TFormRun::RunEquation), drawn as a new run of the map's is: the
  /// axes before its rows, and again over them when it completes.
  TOdeRunEnd RunEquation(TFormRun& run, std::stop_token stop);

  void OnSectionStep(const TSectionStep& step) override;
  void OnProgress(int percent) override;
  std::int64_t ProgressHeartbeat() const override { return 1 << 16; }

  /// Shows everything the run left: called when the run ends, normally or by a fault.
  void Finish();

 private:
  void DrawAxes(double verticalScale);
  void PlotPoint(std::int32_t pixelX, std::int32_t pixelY);
  void ShowPending();

  TRunDisplay display_;
  TSectionRowStore& rows_;
  TRunPicture picture_;
  std::int32_t pixelSize_ = 0;
  QRect dirty_;
  std::array<double, 4> readoutValues_{};  // time, angular velocity, angle, reduced angle
  bool readoutsPending_ = false;
  QElapsedTimer sinceShown_;
};

}  // namespace swaylab
