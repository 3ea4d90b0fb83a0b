/// \brief The bifurcation diagram: the varied parameter across, the section's omega (or the
/// reduced angle) up, drawn like a textbook figure.
#pragma once

#include <QImage>
#include <string>
#include <utility>
#include <vector>

namespace swaylab {

class TBifurcationPicture {
 public:
  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 800;

  /// `parameter` names the axis across; `plotTheta` puts the reduced angle up instead of omega;
  /// `caption` lists the fixed parameters.
  TBifurcationPicture(std::string parameter, double from, double to, bool plotTheta,
                      std::string caption);

  /// One section point of the value `parameter`: its angular velocity or reduced angle.
  void AddPoint(double parameter, double value) { points_.emplace_back(parameter, value); }

  /// Draws the points, axes, ticks, labels and caption.
  QImage Draw() const;

 private:
  std::string parameter_;
  double from_, to_;
  bool plotTheta_;
  std::string caption_;
  std::vector<std::pair<double, double>> points_;
};

}  // namespace swaylab
