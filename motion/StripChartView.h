/// \brief A strip chart of the newest samples over a scrolling window of simulated time.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <limits>
#include <optional>
#include <vector>

#include "MotionTrack.h"

namespace swaylab {

/// One curve of a strip chart: which value of a sample, in which colour, on which side's axis.
/// Its axis fits the values in view, spans at least `MinimumSpan` around them and always
/// holds `AlwaysLow` to `AlwaysHigh` where these are given.
struct TStripSeries {
  QString Name;
  QColor Colour;
  double TMotionSample::*Value;
  bool RightAxis = false;
  double MinimumSpan = 0;
  double AlwaysLow = std::numeric_limits<double>::quiet_NaN();
  double AlwaysHigh = std::numeric_limits<double>::quiet_NaN();
};

/// A straight line on the first series' axis: `Start` at time 0, rising by `Slope` a second.
struct TStripGuide {
  QString Name;
  QColor Colour;
  double Start = 0;
  double Slope = 0;
};

/// Draws its series against time over the last `windowSeconds`. Every strip chart keeps room
/// for an axis on both sides, so that charts stacked in one column share their time axis.
class TStripChartView final : public QWidget {
 public:
  TStripChartView(std::vector<TStripSeries> series, const QString& toolTip,
                  QWidget* parent = nullptr);
  /// Repaints when the picture moved by a pixel or more since the last paint (a new track, a
  /// new window, or the newest sample a pixel further on).
  void Show(const TMotionTrack* track, double windowSeconds);
  void SetGuide(std::optional<TStripGuide> guide);
  /// Where the curves are drawn: the same left and right margins in every strip chart.
  QRectF PlotArea() const;
  /// The values of the ticks on the axis of series `index`, as the chart now draws them.
  std::vector<double> AxisTicks(std::size_t index) const;
  /// The time range shown, in seconds of the run.
  std::pair<double, double> TimeRange() const;
  QSize sizeHint() const override { return {480, 160}; }
  QSize minimumSizeHint() const override { return {200, 80}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TStripSeries> series_;
  std::optional<TStripGuide> guide_;
  const TMotionTrack* track_ = nullptr;
  double windowSeconds_ = 30;
  double paintedNewest_ = -1;  // the newest sample's time at the last paint
};

/// A step of 1, 2 or 5 times a power of ten that cuts `range` into at most about `parts`.
double NiceStep(double range, int parts);

}  // namespace swaylab
