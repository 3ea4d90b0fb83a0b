/// \brief A stepped run with what the motion window draws of it: samples of the recent past and
/// every section point.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "PendulumPair.h"
#include "SteppedRun.h"

namespace swaylab {

/// One state of the run, kept for the trail and the time series.
struct TMotionSample {
  double Time = 0;
  double Theta = 0;  // unwrapped
  double Omega = 0;
  double ThetaPlot = 0;  // reduced to one turn, as the plot shows it
  double Energy = 0;     // omega^2 / 2 + (1 - cos theta), per unit of m g l
  // The second pendulum at the same step (NaN without one): its state and log10 of the two
  // pendulums' distance in the phase plane.
  double NeighbourTheta = std::numeric_limits<double>::quiet_NaN();
  double NeighbourThetaPlot = std::numeric_limits<double>::quiet_NaN();
  double NeighbourOmega = std::numeric_limits<double>::quiet_NaN();
  double Log10Distance = std::numeric_limits<double>::quiet_NaN();
};

/// A section point as the plot shows it.
struct TSectionDot {
  double ThetaPlot = 0;
  double Omega = 0;
};

/// The energy of a state: omega^2 / 2 + (1 - cos theta). For the picture only: the run never
/// uses it.
double PendulumEnergy(double theta, double omega);

/// The newest samples, oldest first, in a ring of fixed capacity.
class TSampleRing {
 public:
  explicit TSampleRing(std::size_t capacity) : samples_(capacity) {}
  void Add(const TMotionSample& sample);
  void Clear() { size_ = 0; }
  std::size_t Size() const { return size_; }
  /// The i-th oldest sample kept.
  const TMotionSample& operator[](std::size_t i) const {
    std::size_t at = first_ + i;
    if (at >= samples_.size()) at -= samples_.size();
    return samples_[at];
  }
  const TMotionSample& Newest() const { return (*this)[size_ - 1]; }

 private:
  std::vector<TMotionSample> samples_;
  std::size_t first_ = 0;
  std::size_t size_ = 0;
};

/// The run behind the motion window. Samples are kept every kSampleSteps steps over the last
/// kKeptSeconds of simulated time; section points are kept up to kMostDots.
class TMotionTrack {
 public:
  static constexpr std::int64_t kSampleSteps = 100;  // 0.01 s of simulated time
  static constexpr double kKeptSeconds = 200;
  static constexpr std::size_t kMostDots = 1 << 20;

  /// Throws what the run throws before its first step. With `neighbour` a second pendulum from
  /// θ0 + kNeighbourOffset goes along (TNeighbourRun), sampled with the first.
  explicit TMotionTrack(const TRunParameters& params, TSectionKind section = TSectionKind::Cosine,
                        TEngineSettings engine = {}, bool neighbour = false);

  struct TAdvance {
    std::int64_t Steps = 0;
    std::int64_t SectionSteps = 0;
  };
  /// Makes up to `steps` steps (fewer at the run's end), keeping samples and section points.
  /// A fault is thrown at the run's step; everything kept until then stays.
  TAdvance Advance(std::int64_t steps);

  const TSteppedRun& Run() const { return run_; }
  const TPendulumState& State() const { return run_.State(); }
  /// The second pendulum, at the first one's step (nullptr without one).
  const TNeighbourRun* Neighbour() const { return neighbour_.get(); }
  /// Goes on without the second pendulum.
  void DropNeighbour() { neighbour_.reset(); }
  const TSampleRing& Samples() const { return samples_; }
  const std::vector<TSectionDot>& Dots() const { return dots_; }
  /// Section steps so far (also those beyond kMostDots).
  std::int64_t SectionSteps() const { return sectionSteps_; }
  /// Crossings of the section so far: runs of consecutive section steps (the cosine test passes
  /// at several steps of each crossing; the exact phase and the equation give one step each).
  std::int64_t Crossings() const { return crossings_; }
  /// The drive's period in seconds (0 for a drive frequency of 0) and in whole steps.
  double DrivePeriod() const { return drivePeriod_; }
  std::int64_t StepsPerPeriod() const;

 private:
  void Sample();

  TSteppedRun run_;
  std::unique_ptr<TNeighbourRun> neighbour_;
  TSampleRing samples_;
  std::vector<TSectionDot> dots_;
  std::int64_t sectionSteps_ = 0;
  std::int64_t crossings_ = 0;
  std::int64_t lastSectionStep_ = -2;  // the step of the latest section step
  double drivePeriod_;
};

}  // namespace swaylab
