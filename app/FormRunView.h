/// \brief The main window's side of a run: fields in, progress, readouts and drawing out.
#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

#include "plot/RunPicture.h"
#include "sim/RunView.h"
#include "sim/SectionRows.h"

namespace swaylab {

class TForm1;

/// Draws the run onto the window's plot image and keeps the window alive: about sixty times a
/// second it shows the newest readouts and drawing and lets the window paint itself (input is
/// blocked by the caller meanwhile).
class TFormRunView final : public TRunView {
 public:
  /// Keeps the run's section rows in `rows`.
  TFormRunView(TForm1& form, TSectionRowStore& rows);

  std::string ParameterText(TParameterField field) const override;
  void DrawAxes(double verticalScale) override;
  void SetProgressRange(int minimum, int maximum) override;
  void SetProgress(int position) override;
  std::int64_t ProgressHeartbeat() const override { return 1 << 16; }
  bool StopRequested() const override;
  void PlotPoint(std::int32_t pixelX, std::int32_t pixelY, std::int32_t pixelSize) override;
  void ShowReadouts(const TSectionStep& step) override;

  /// Shows everything the run left: called when the run ends, normally or by a fault.
  void Finish();

  /// The field the run was reading when it ended, if it ended while reading its fields (a
  /// text that does not convert, or a value beyond the double range).
  std::optional<TParameterField> FieldBeingRead() const { return fieldBeingRead_; }

 private:
  void ShowPending();

  TForm1& form_;
  TSectionRowStore& rows_;
  TRunPicture picture_;
  QRect dirty_;
  mutable std::optional<TParameterField> fieldBeingRead_;
  std::array<double, 4> readoutValues_{};  // time, angular velocity, angle, reduced angle
  bool readoutsPending_ = false;
  QElapsedTimer sinceShown_;
};

}  // namespace swaylab
