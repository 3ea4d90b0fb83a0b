/*
 * Describes one point of a plane in a line of text. PlanePointPlace splits the point's index into
 * its values on both axes, and PlanePointText appends the outcome, returning early when there is
 * none yet or when it is a fault.
 */
#include "PlanePointText.h"

#include <QLocale>
#include <cmath>

namespace swaylab {
namespace {

QString Name(TParameterField field) { return QString::fromUtf8(ParameterName(field).data()); }

/// Four significant digits with the user's decimal separator and a true minus sign.
QString Number(double value) {
  // The replacement reaches an exponent's sign too, so 1e-05 also gets the true minus.
  return QLocale().toString(value, 'g', 4).replace(QLatin1Char('-'), QChar(0x2212));
}

}  // namespace

QString PlanePointPlace(const TCheckedPlane& plane, std::size_t point) {
  // The index counts along the first axis first: with 48 values across, point 100 is i = 4, j = 2.
  const int i = static_cast<int>(point % static_cast<std::size_t>(plane.Count()));
  const int j = static_cast<int>(point / static_cast<std::size_t>(plane.Count()));
  return QStringLiteral("%1 = %2, %3 = %4")
      .arg(Name(plane.Settings().Across.Varied), QString::fromStdString(plane.Text(i)),
           Name(plane.Settings().Varied2), QString::fromStdString(plane.Text2(j)));
}

QString PlanePointText(const TPlaneResults& results, std::size_t point) {
  QString text = PlanePointPlace(results.Plane(), point);
  const std::optional<TPlanePoint>& outcome = results.Point(point);
  if (!outcome) return text + QStringLiteral(" · not computed yet");
  // Tested before the measures, which are left out of the text for a faulted point.
  if (!outcome->Fault.empty())
    return text + QStringLiteral(" · fault: ") + QString::fromStdString(outcome->Fault);
  const TRunMeasures& m = outcome->Measures;
  // A period of 0 stands for none found.
  text +=
      m.Period > 0 ? QStringLiteral(" · period %1").arg(m.Period) : QStringLiteral(" · no period");
  text += QStringLiteral(" · rotation %1").arg(Number(m.Rotation));
  // No error when the run is too short for ten batches of a drive period.
  text += std::isnan(m.Lambda1Error)
              ? QStringLiteral(" · λ₁ = %1 /s").arg(Number(m.Lambda1))
              : QStringLiteral(" · λ₁ = %1 ± %2 /s").arg(Number(m.Lambda1), Number(m.Lambda1Error));
  text += QStringLiteral(" · ") + QString::fromUtf8(VerdictName(m.Verdict).data());
  return text;
}

}  // namespace swaylab
