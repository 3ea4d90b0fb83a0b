/*
 * Colours the points of a parameter plane by how their runs behaved. PlaneClass sorts a point, and
 * PlanePointColour turns the class into a colour: periodic ones are darkened or lightened by the
 * direction of rotation, chaotic ones shaded by their exponent. The top of that shading scale is
 * passed in; ChaosLambdaTop finds it from the results.
 */
#include "PlaneColours.h"

#include <algorithm>
#include <cmath>

namespace swaylab {
namespace {

// Linear in each channel, from a at t = 0 to b at t = 1: 40 toward 0 at 0.45 gives 22.
QColor Mix(QColor a, QColor b, double t) {
  const auto channel = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return {channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue())};
}

const QColor kChaosPale(255, 214, 190);

}  // namespace

TPlaneClass PlaneClass(const std::optional<TPlanePoint>& point) {
  if (!point) return TPlaneClass::Missing;
  // Comes before the verdict, so a faulted point never shows its measures' class.
  if (!point->Fault.empty()) return TPlaneClass::Faulted;
  const TRunMeasures& m = point->Measures;
  switch (m.Verdict) {
    case TVerdict::Chaotic:
      return TPlaneClass::Chaos;
    case TVerdict::Undetermined:
      return TPlaneClass::Undetermined;
    case TVerdict::Periodic:
      break;
  }
  switch (m.Period) {
    case 1:
      return TPlaneClass::Period1;
    case 2:
      return TPlaneClass::Period2;
    case 4:
      return TPlaneClass::Period4;
    case 8:
      return TPlaneClass::Period8;
    default:
      return TPlaneClass::OtherPeriod;
  }
}

QColor PlaneClassColour(TPlaneClass type) {
  switch (type) {
    case TPlaneClass::Period1:
      return {40, 100, 215};
    case TPlaneClass::Period2:
      return {40, 170, 80};
    case TPlaneClass::Period4:
      return {240, 175, 30};
    case TPlaneClass::Period8:
      return {160, 70, 200};
    case TPlaneClass::OtherPeriod:
      return {0, 185, 190};
    case TPlaneClass::Chaos:
      return {150, 0, 20};
    case TPlaneClass::Undetermined:
      return {165, 165, 165};
    case TPlaneClass::Faulted:
      return {0, 0, 0};
    case TPlaneClass::Missing:
      break;
  }
  return {255, 255, 255};
}

int TurnsPerCycle(int period, double rotation) {
  // Rotation times period, rounded: 0.5 over a period of 2 is 1 turn. A period of 0 counts as 1.
  return static_cast<int>(std::lround(rotation * std::max(period, 1)));
}

QColor RotationShade(QColor colour, int turns) {
  if (turns > 0) return Mix(colour, Qt::black, 0.45);
  if (turns < 0) return Mix(colour, Qt::white, 0.5);
  return colour;
}

QColor ChaosShade(double lambda1, double lambdaTop) {
  // std::clamp would let a NaN through to the rounding, so a non-finite exponent takes the palest
  // shade instead. An exponent of 0.05 under a top of 0.1 mixes the two colours half and half.
  const double t = std::isfinite(lambda1) ? std::clamp(lambda1 / lambdaTop, 0.0, 1.0) : 0.0;
  return Mix(kChaosPale, PlaneClassColour(TPlaneClass::Chaos), t);
}

double ChaosLambdaTop(const TPlaneResults& results) {
  double top = 0;
  for (std::size_t p = 0; p < results.Size(); ++p) {
    const auto& point = results.Point(p);
    if (PlaneClass(point) == TPlaneClass::Chaos && std::isfinite(point->Measures.Lambda1))
      top = std::max(top, point->Measures.Lambda1);
  }
  // Without a positive exponent the top is 1, so that ChaosShade does not divide by zero.
  return top > 0 ? top : 1;
}

QColor PlanePointColour(const std::optional<TPlanePoint>& point, double lambdaTop) {
  const TPlaneClass type = PlaneClass(point);
  switch (type) {
    case TPlaneClass::Chaos:
      return ChaosShade(point->Measures.Lambda1, lambdaTop);
    case TPlaneClass::Period1:
    case TPlaneClass::Period2:
    case TPlaneClass::Period4:
    case TPlaneClass::Period8:
    case TPlaneClass::OtherPeriod:
      return RotationShade(PlaneClassColour(type),
                           TurnsPerCycle(point->Measures.Period, point->Measures.Rotation));
    default:
      return PlaneClassColour(type);
  }
}

}  // namespace swaylab
