/// \brief A strip chart of the newest samples over a scrolling window of simulated time.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "MotionTrack.h"

namespace swaylab {

/// One curve of a strip chart: which value of a sample, in which colour, on which side's axis.
struct TStripSeries {
  QString Name;
  QColor Colour;
  double TMotionSample::*Value;
  bool RightAxis = false;
};

/// Draws its series against time over the last `windowSeconds`; each axis fits the values in
/// view.
class TStripChartView final : public QWidget {
 public:
  TStripChartView(std::vector<TStripSeries> series, const QString& toolTip,
                  QWidget* parent = nullptr);
  void Show(const TMotionTrack* track, double windowSeconds);
  QSize sizeHint() const override { return {480, 160}; }
  QSize minimumSizeHint() const override { return {200, 80}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<TStripSeries> series_;
  const TMotionTrack* track_ = nullptr;
  double windowSeconds_ = 30;
};

/// A step of 1, 2 or 5 times a power of ten that cuts `range` into at most about `parts`.
double NiceStep(double range, int parts);

}  // namespace swaylab
