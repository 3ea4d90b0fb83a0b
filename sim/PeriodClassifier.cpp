/*
 * Finds after how many drive periods a run's section crossings repeat. AddCrossing carries each
 * crossing to the exact section phase and puts it in a ring that overwrites its oldest entry.
 * Result then tries lags upward from one drive period, pairing recent points by time and comparing
 * them, and takes the rotation number over a span that fits the period found. Crossings must
 * arrive in time order, since the pairing searches the ring by halving.
 */
#include "PeriodClassifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace swaylab {
namespace {

constexpr double kTwoPi = 6.283185307179586;

/// x modulo 2 pi, in [-pi, pi].
double AngleDifference(double x) { return std::remainder(x, kTwoPi); }

}  // namespace

TPeriodClassifier::TPeriodClassifier(const TRunParameters& params)
    : driveFrequency_(params.DriveFrequency),
      drivePeriod_(params.DriveFrequency == 0 ? INFINITY
                                              : kTwoPi / std::fabs(params.DriveFrequency)),
      sectionPosition_(params.SectionPosition),
      inverseQuality_(params.QualityFactor == 0 ? 0.0 : 1.0 / params.QualityFactor),
      forceAmplitude_(params.ForceAmplitude) {}

void TPeriodClassifier::AddCrossing(const TSectionStep& crossing, double drivePhase) {
  double delta = 0;  // time past the section's phase
  if (driveFrequency_ != 0 && std::isfinite(drivePhase)) {
    // The cosine of the position is also met at its mirror: for position 1 and phase 5.3, past is
    // -1.98 and pastMirror 0.017, so the second is used.
    const double past = AngleDifference(drivePhase - sectionPosition_);
    const double pastMirror = AngleDifference(drivePhase + sectionPosition_);
    delta = (std::fabs(past) <= std::fabs(pastMirror) ? past : pastMirror) / driveFrequency_;
  }
  const double omega = crossing.Omega;
  const double omegaRate =
      -omega * inverseQuality_ - std::sin(crossing.Theta) + forceAmplitude_ * std::cos(drivePhase);
  const TPoint point{crossing.SectionTime - delta, crossing.Theta - omega * delta,
                     crossing.ThetaPlot - omega * delta, omega - omegaRate * delta};
  // Kept apart from the ring, which overwrites this entry after kRingSize further crossings, so
  // the rotation can still span the whole run.
  if (crossings_ == 0) first_ = point;
  ++crossings_;
  ring_[next_] = point;
  next_ = (next_ + 1) % kRingSize;
  stored_ = std::min(stored_ + 1, kRingSize);
}

const TPeriodClassifier::TPoint& TPeriodClassifier::Latest(int back) const {
  // With next_ at 0, back 0 gives slot 319, the last one written before the wrap.
  return ring_[(next_ - 1 - back + 2 * kRingSize) % kRingSize];
}

int TPeriodClassifier::PartnerOf(int back, double time) const {
  // Times fall as `back` grows: find the first crossing at or before `time`.
  int low = back + 1, high = stored_;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (Latest(middle).Time > time)
      low = middle + 1;
    else
      high = middle;
  }
  int best = -1;
  double bestDistance = drivePeriod_ / 16;
  // The nearest crossing is one of the two around `time`; at equal distances the later one stays,
  // and exactly T / 16 is already too far.
  for (const int candidate : {low - 1, low}) {
    if (candidate <= back || candidate >= stored_) continue;
    const double distance = std::fabs(Latest(candidate).Time - time);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

bool TPeriodClassifier::Matches(const TPoint& a, const TPoint& b) const {
  return std::fabs(AngleDifference(a.ThetaReduced - b.ThetaReduced)) <= kTolerance &&
         std::fabs(a.Omega - b.Omega) <= kTolerance;
}

int TPeriodClassifier::TestLag(int lag) const {
  // Lag 3 needs 8 matching pairs, lag 20 needs 20.
  const int needed = std::max(lag, kMinPairs);
  const double span = lag * drivePeriod_;
  int pairs = 0;
  for (int back = 0; back + 1 < stored_; ++back) {
    const double time = Latest(back).Time - span;
    // Further back the times only get earlier, so no later pass could find a partner.
    if (time < Latest(stored_ - 1).Time - drivePeriod_ / 16) break;  // older than the ring
    const int partner = PartnerOf(back, time);
    if (partner < 0) continue;  // no crossing at that phase (a sparse section)
    if (!Matches(Latest(back), Latest(partner))) return 0;
    if (++pairs == needed) return 1;
  }
  return -1;
}

double TPeriodClassifier::RotationOver(int period) const {
  if (crossings_ < 2 || !std::isfinite(drivePeriod_))
    return std::numeric_limits<double>::quiet_NaN();
  // Over a whole number of drive periods (of the orbit's period, if it has one) a periodic
  // orbit gives its exact rotation number.
  for (int back = 0; back < stored_; ++back) {
    const TPoint& point = Latest(back);
    const double periods = (point.Time - first_.Time) / drivePeriod_;
    const double whole = std::round(periods);
    if (whole < 1 || std::fabs(periods - whole) > 1.0 / 16) continue;
    // With period 3, a crossing 100 periods after the first is passed over and one at 99 is used;
    // scanning from the latest makes this the longest span that fits.
    if (period > 0 && std::fmod(whole, period) != 0) continue;
    return (point.Theta - first_.Theta) / (kTwoPi * whole);
  }
  const TPoint& latest = Latest(0);
  return (latest.Theta - first_.Theta) / (kTwoPi * (latest.Time - first_.Time) / drivePeriod_);
}

TPeriodFinding TPeriodClassifier::Result() const {
  TPeriodFinding finding;
  finding.Crossings = crossings_;
  if (std::isfinite(drivePeriod_)) {
    for (int lag = 1; lag <= kMaxPeriod; ++lag) {
      const int verdict = TestLag(lag);
      // Stopping at the first undecided lag keeps Period from passing over a smaller one that was
      // never settled.
      if (verdict < 0) break;
      finding.TestedLags = lag;
      if (verdict > 0) {
        finding.Period = lag;
        break;
      }
    }
  }
  finding.Rotation = RotationOver(finding.Period);
  return finding;
}

}  // namespace swaylab
