/// \brief The bifurcation diagram: the varied parameter across, the section's omega (or the
/// reduced angle) up, drawn like a textbook figure.
#pragma once

#include <QImage>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "plot/NiceTicks.h"
#include "sim/RunMeasures.h"

class QFontMetrics;
class QPainter;

namespace swaylab {

/// With the measures, the picture is the classic figure: the diagram on top, its points in the
/// colour of their value's verdict, and under it a strip of lambda1 against the same parameter
/// axis, with a zero line, its own ticks and labels, and a legend of the colours.
class TBifurcationPicture {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 800;
  /// The height of the classic figure.
  static constexpr int kMeasuredHeight = 1060;

  /// `parameter` names the axis across; `plotTheta` puts the reduced angle up instead of omega;
  /// `caption` lists the fixed parameters; `measured` draws the classic figure.
  TBifurcationPicture(std::string parameter, double from, double to, bool plotTheta,
                      std::string caption, bool measured = false);

  /// The classic figure: the measures of the value `parameter`, whose points come next.
  void AddValue(double parameter, const TRunMeasures& measures);

  /// One section point of the value `parameter`: its angular velocity or reduced angle.
  void AddPoint(double parameter, double value) { points_.emplace_back(parameter, value); }

  /// Draws the points, axes, ticks, labels and caption (and the strip of lambda1).
  QImage Draw() const;

 private:
  struct TValueMark {
    double Parameter;
    double Lambda1;
    TVerdict Verdict;
    std::size_t FirstPoint;  // the value's points are those from here to the next value's
  };

  /// The strip of lambda1 under the diagram, against the parameter axis xLow .. xHigh.
  void DrawStrip(QPainter& painter, const QFontMetrics& metrics, double xLow, double xHigh,
                 const TTicks& xTicks) const;

  std::string parameter_;
  double from_, to_;
  bool plotTheta_;
  std::string caption_;
  bool measured_;
  std::vector<std::pair<double, double>> points_;
  std::vector<TValueMark> values_;
};

}  // namespace swaylab
