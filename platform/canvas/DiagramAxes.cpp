/*
 * Draws round ticks with labels along a diagram's two axes. Both drawing functions take their
 * values from NiceTicks(), place them through the scale and label them by TickText(), with the
 * digits that TickStep() calls for. ShownRange() widens a range without width, on which the scale
 * would divide by zero.
 */
#include "DiagramAxes.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace swaylab {

QString TickText(double value, double step) {
  char text[64];
  if (step >= 1e15) {
    // Value 2.5e16 at step 5e15 gives 16 - 15 + 2 = 3 digits, hence "2.5e+16". Zero is handled
    // apart because it has no logarithm.
    const int digits = value == 0 ? 1
                                  : static_cast<int>(std::floor(std::log10(std::fabs(value))) -
                                                     std::floor(std::log10(step))) +
                                        2;
    std::snprintf(text, sizeof text, "%.*g", std::clamp(digits, 1, 17), value);
  } else {
    // The 1e-9 keeps a rounding error in log10 from adding a decimal to a step such as 0.001.
    int decimals =
        step > 0 ? std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 12) : 0;
    // A step of 2.5 times a power of ten needs one more: 0.25 apart is 0.25 and 0.5, not 0.2.
    while (decimals < 12) {
      const double shifted = step * std::pow(10.0, decimals);
      if (std::fabs(shifted - std::round(shifted)) <= 1e-6 * shifted) break;
      ++decimals;
    }
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  }
  return QString::fromLatin1(text);
}

double TickStep(const TTicks& ticks) {
  return ticks.Values.size() > 1 ? ticks.Values[1] - ticks.Values[0] : ticks.Step;
}

std::pair<double, double> ShownRange(double low, double high) {
  if (!(low < high)) {
    // A single value of 100 shows as 95 to 105, and 3 as 2.5 to 3.5; the limits keep both ends
    // finite.
    const double pad = std::max(std::fabs(low) * 0.05, 0.5);
    return {std::max(low - pad, -DBL_MAX), std::min(high + pad, DBL_MAX)};
  }
  return {low, high};
}

TTicks DrawTicksAcross(QPainter& painter, const TDiagramScale& scale, int count, int mark,
                       int gap) {
  const QFontMetrics metrics(painter.font());
  const TTicks ticks = NiceTicks(scale.XLow, scale.XHigh, count);
  for (const double tick : ticks.Values) {
    const int x = static_cast<int>(std::lround(scale.ToX(tick)));
    painter.drawLine(x, scale.Bottom, x, scale.Bottom + mark);
    const QString text = TickText(tick, TickStep(ticks));
    painter.drawText(x - metrics.horizontalAdvance(text) / 2, scale.Bottom + gap + metrics.ascent(),
                     text);
  }
  return ticks;
}

TTicks DrawTicksUp(QPainter& painter, const TDiagramScale& scale, int count, int mark, int gap) {
  const QFontMetrics metrics(painter.font());
  const TTicks ticks = NiceTicks(scale.YLow, scale.YHigh, count);
  for (const double tick : ticks.Values) {
    const int y = static_cast<int>(std::lround(scale.ToY(tick)));
    painter.drawLine(scale.Left - mark, y, scale.Left, y);
    const QString text = TickText(tick, TickStep(ticks));
    // drawText() takes the baseline, so half the ascent centres the label on its mark.
    painter.drawText(scale.Left - gap - metrics.horizontalAdvance(text), y + metrics.ascent() / 2,
                     text);
  }
  return ticks;
}

}  // namespace swaylab
