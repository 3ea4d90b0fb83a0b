#include "RunGroup.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "GroupShares.h"
#include "PendulumStepper.h"
#include "ProgressTracker.h"
#include "RunLoop.h"
#include "StepTail.h"
#include "runtime/FloatEnvironment.h"
#include "runtime/FloatFaults.h"
#include "runtime/X87Math.h"

namespace swaylab {
namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
/// Steps between two looks at the stop token.
constexpr std::int64_t kStopCheckInterval = 4096;

/// One run in flight: its pendulum and everything of RunSteps that is its own.
struct TLane {
  TLane(const TGroupRun& run, int runIndex, bool phaseSection)
      : State(StartState(run.Parameters)),
        Constants(run.Parameters),
        Progress(run.Parameters.TotalSteps),
        Tail(run.Parameters.VerticalScale, run.Parameters.SkippedSteps),
        LastStep(run.Parameters.TotalSteps),
        Observer(run.Observer),
        Measurer(run.Measurer),
        RunIndex(runIndex),
        PhaseSection(phaseSection) {}

  /// The earliest step at which the lane has more to do than its pendulum step. The phase
  /// section's steps are told by its test at every step instead.
  std::int64_t NextEvent() const {
    const std::int64_t progress = Progress.NextChange() < 0 ? kNever : Progress.NextChange();
    return std::min({progress, PhaseSection ? kNever : Tail.NextSectionTest(), LastStep});
  }

  TPendulumState State;
  TStepConstants Constants;
  TProgressTracker Progress;
  /// The cosine test's next step to test is the tail's; the phase test tests every step after
  /// the skipped ones.
  TStepTail Tail;
  std::int64_t LastStep;
  TRunObserver* Observer;
  TRunMeasurer* Measurer;
  int RunIndex;  // in the group's runs
  bool PhaseSection;
  int Drive = 0;
  int Test = 0;
  bool Left = false;  // faulted or ended in this step
};

/// The pendulum step of one lane, given its drive's phase and cosine: what TPendulumStepper
/// does with the values it prepared.
inline void StepLane(TLane& lane, double phase, long double driveCosine) {
  constexpr long double h = StepSize;
  const long double omegaOld = lane.State.Omega;
  const double theta = static_cast<double>(lane.State.Theta + h * omegaOld);
  if (!(std::fabs(theta) < kFastArgumentLimit) || !(std::fabs(phase) <= DBL_MAX) ||
      lane.Constants.ZeroQuality) [[unlikely]] {
    CheckedStepWithDrive(lane.State, lane.Constants, phase, driveCosine);
    return;
  }
  lane.State.DrivePhase = phase;
  FinishFastStep(lane.State, lane.Constants, omegaOld, theta, driveCosine);
}

/// The runs of one group in flight.
class TLockstepGroup {
 public:
  /// The runs of `runs` are those from `firstRun` on of the caller's, for `ended`.
  TLockstepGroup(std::span<const TGroupRun> runs, std::span<TGroupRunEnd> ends,
                 std::size_t firstRun, TSectionKind section, std::stop_token stop,
                 const TGroupRunEnded& ended)
      : ends_(ends), firstRun_(firstRun), ended_(ended), stop_(std::move(stop)), section_(section) {
    lanes_.reserve(runs.size());
    drives_.reserve(runs.size());
    tests_.reserve(runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const TRunParameters& params = runs[r].Parameters;
      if (params.TotalSteps < 0) {  // no step: completed as it is
        if (ended_) ended_(firstRun_ + r, ends_[r]);
        continue;
      }
      TLane& lane =
          lanes_.emplace_back(runs[r], static_cast<int>(r), section == TSectionKind::Phase);
      lane.Drive = FindOrAdd(drives_, params);
      lane.Test = FindOrAdd(tests_, params, section);
      withinBounds_ &= lane.Tail.MappingCannotFail(lane.State);
      anyMeasurer_ |= lane.Measurer != nullptr;
    }
    TrackPhases();
    PlanNextEvent();
  }

  void Run();

  /// The steps from the current one until a lane leaves (or all end): K lanes, fixed; one drive
  /// for all or one each; measurers fed or not.
  template <int K, bool OneDrive, bool Measure>
  void Advance();

 private:
  /// The share that serves these parameters, added when there is none yet.
  template <class Share, class... Extra>
  static int FindOrAdd(std::vector<Share>& shares, const TRunParameters& params, Extra... extra) {
    for (std::size_t s = 0; s < shares.size(); ++s)
      if (shares[s].Serves(params)) return static_cast<int>(s);
    shares.emplace_back(params, extra...);
    return static_cast<int>(shares.size() - 1);
  }

  bool FinishEventStep(std::int64_t step);
  bool FinishLaneStep(TLane& lane, std::int64_t step);
  void Fault(TLane& lane, std::int64_t step, const char* message);
  void RemoveLeavers();
  void TrackPhases();
  void PlanNextEvent();

  std::span<TGroupRunEnd> ends_;
  std::size_t firstRun_;
  const TGroupRunEnded& ended_;
  std::stop_token stop_;
  TSectionKind section_;
  std::vector<TLane> lanes_;
  std::vector<TSharedDrive> drives_;
  std::vector<TSharedSectionTest> tests_;
  /// The phase section: the drive of each test, whose phase it tracks at every step.
  std::vector<int> trackedDrives_;
  std::int64_t step_ = 0;
  double sectionTime_ = 0;  // the section clock after the last step made
  std::int64_t nextEvent_ = 0;
  std::int64_t nextStopCheck_ = 0;
  bool anyZeroQuality_ = false;
  bool anyMeasurer_ = false;
  bool withinBounds_ = true;  // every lane's state within its pixel-fault bounds
};

template <int K, bool OneDrive, bool Measure>
void TLockstepGroup::Advance() {
  constexpr long double h = StepSize;
  TLane* const lanes = lanes_.data();
  TSharedDrive* const drives = drives_.data();
  const int driveCount = OneDrive ? 1 : static_cast<int>(drives_.size());
  const int trackedCount = static_cast<int>(trackedDrives_.size());
  for (std::int64_t i = step_;; ++i) {
    // The usual step: every phase finite, no zero quality factor, and every state of the last
    // step within the pixel-fault bounds, which keep this step's angles within the range of
    // fsin. Otherwise each lane decides on its own, as a single run does.
    bool usual = withinBounds_ && !anyZeroQuality_;
    bool event = i >= nextEvent_;
    // The phase section compares every phase with the one before. An infinite phase is a fault
    // of every run that it drives.
    for (int t = 0; t < trackedCount; ++t) {
      const double phase = drives[trackedDrives_[t]].Phase(i);
      if (std::fabs(phase) <= DBL_MAX) event |= tests_[t].Track(phase);
    }
    for (int d = 0; d < driveCount; ++d) {
      usual &= std::fabs(drives[d].Phase(i)) <= DBL_MAX;
      drives[d].PrepareAfter(i);
    }
    if (usual) [[likely]] {
      const double onePhase = drives[0].Phase(i);
      const long double oneCosine = drives[0].Cosine(i);
      for (int j = 0; j < K; ++j) {
        TLane& lane = lanes[j];
        const TSharedDrive& drive = drives[OneDrive ? 0 : lane.Drive];
        const long double omegaOld = lane.State.Omega;
        const double theta = static_cast<double>(lane.State.Theta + h * omegaOld);
        lane.State.DrivePhase = OneDrive ? onePhase : drive.Phase(i);
        lane.State.Theta = theta;
        // An overflow leaves an infinite angular velocity, which fails the pixel-fault bounds
        // below; the event step raises it (see FinishEventStep).
        const double omega =
            FastOmega(lane.Constants, omegaOld, theta, OneDrive ? oneCosine : drive.Cosine(i));
        lane.State.Omega = omega;
        if constexpr (Measure)
          if (lane.Measurer != nullptr && !std::isinf(omega)) lane.Measurer->OnStep(theta);
      }
    } else {
      for (int j = 0; j < K; ++j) {
        TLane& lane = lanes[j];
        const TSharedDrive& drive = drives[lane.Drive];
        try {
          StepLane(lane, drive.Phase(i), drive.Cosine(i));
        } catch (const ERuntimeError& error) {
          Fault(lane, i, error.what());
          event = true;
          continue;
        }
        if constexpr (Measure)
          if (lane.Measurer != nullptr) lane.Measurer->OnStep(lane.State.Theta);
      }
    }
    // Where the pixel mapping may fault, it is done at this very step.
    bool within = true;
    for (int j = 0; j < K; ++j) within &= lanes[j].Tail.MappingCannotFail(lanes[j].State);
    withinBounds_ = within;
    sectionTime_ = TickSectionClock(sectionTime_);
    if (!within || event) [[unlikely]] {
      if (FinishEventStep(i)) {
        step_ = i + 1;
        return;
      }
    }
  }
}

/// Advance<K, OneDrive, Measure> for K = 1 .. kMaxGroupWidth, by the number of lanes.
template <bool OneDrive, bool Measure, int... K>
constexpr auto AdvanceTable(std::integer_sequence<int, K...>) {
  return std::array<void (TLockstepGroup::*)(), sizeof...(K)>{
      &TLockstepGroup::Advance<K + 1, OneDrive, Measure>...};
}
template <bool OneDrive, bool Measure>
constexpr auto kAdvance =
    AdvanceTable<OneDrive, Measure>(std::make_integer_sequence<int, kMaxGroupWidth>{});

void TLockstepGroup::Run() {
  while (!lanes_.empty()) {
    const bool oneDrive = drives_.size() == 1;
    const auto& table = anyMeasurer_ ? (oneDrive ? kAdvance<true, true> : kAdvance<false, true>)
                                     : (oneDrive ? kAdvance<true, false> : kAdvance<false, false>);
    (this->*table[lanes_.size() - 1])();
  }
}

/// The rest of step `step` for every lane that made it; true when a lane left the group (or all
/// were stopped).
bool TLockstepGroup::FinishEventStep(std::int64_t step) {
  bool left = false;
  for (TLane& lane : lanes_) {
    // Only the usual step leaves an infinite angular velocity: the overflow of FinishFastStep,
    // the fault of the pendulum step.
    if (!lane.Left && std::isinf(lane.State.Omega)) Fault(lane, step, EOverflow().what());
    if (!lane.Left && !FinishLaneStep(lane, step)) lane.Left = true;
    left |= lane.Left;
  }
  if (step >= nextStopCheck_) {
    nextStopCheck_ = step + kStopCheckInterval;
    if (stop_.stop_requested()) {
      for (TLane& lane : lanes_) {
        if (lane.Left) continue;
        ends_[lane.RunIndex].Ending = TRunEnding::Stopped;
        lane.Left = true;
      }
      left = true;
    }
  }
  if (left) {
    if (ended_)
      for (const TLane& lane : lanes_)
        if (lane.Left) ended_(firstRun_ + lane.RunIndex, ends_[lane.RunIndex]);
    RemoveLeavers();
  }
  PlanNextEvent();
  return left;
}

/// After the lane's pendulum step: its progress, then the tail of RunSteps, and its end. False
/// when the lane faulted or made its last step.
bool TLockstepGroup::FinishLaneStep(TLane& lane, std::int64_t step) {
  try {
    if (lane.Progress.ChangesAt(step)) {
      const int percent = static_cast<int>(lane.Progress.Advance(step));
      if (lane.Observer != nullptr) lane.Observer->OnProgress(percent);
    }
    // The section clock is the group's: one sum for all lanes, ticked once per step before
    // their tails (it cannot overflow within 2^63 steps, so its fault has no order to keep).
    // The section test is shared by the lanes of one frequency and position.
    lane.Tail.Finish(
        step, lane.State, lane.State.DrivePhase, [this] { return sectionTime_; },
        TSharedTestAtStep(tests_[lane.Test], step),
        [&lane](const TSectionStep& sectionStep) {
          if (lane.Measurer != nullptr)
            lane.Measurer->OnSectionStep(sectionStep, lane.State.DrivePhase);
          if (lane.Observer != nullptr) lane.Observer->OnSectionStep(sectionStep);
        });
  } catch (const ERuntimeError& error) {
    Fault(lane, step, error.what());
    return false;
  }
  return step < lane.LastStep;
}

void TLockstepGroup::Fault(TLane& lane, std::int64_t step, const char* message) {
  TGroupRunEnd& end = ends_[lane.RunIndex];
  end.Ending = TRunEnding::Faulted;
  end.Fault = message;
  end.FaultStep = step;
  lane.Left = true;
}

/// Drops the lanes that left, and the drives and section tests that no lane uses any more.
void TLockstepGroup::RemoveLeavers() {
  std::erase_if(lanes_, [](const TLane& lane) { return lane.Left; });
  const auto compact = [this](auto& shares, int TLane::*index) {
    std::vector<int> newIndex(shares.size(), -1);
    for (const TLane& lane : lanes_) newIndex[static_cast<std::size_t>(lane.*index)] = 0;
    std::remove_reference_t<decltype(shares)> kept;
    kept.reserve(shares.size());
    for (std::size_t s = 0; s < shares.size(); ++s) {
      if (newIndex[s] < 0) continue;
      newIndex[s] = static_cast<int>(kept.size());
      kept.push_back(std::move(shares[s]));
    }
    for (TLane& lane : lanes_) lane.*index = newIndex[static_cast<std::size_t>(lane.*index)];
    shares = std::move(kept);
  };
  compact(drives_, &TLane::Drive);
  compact(tests_, &TLane::Test);
  TrackPhases();
}

void TLockstepGroup::TrackPhases() {
  trackedDrives_.clear();
  if (section_ != TSectionKind::Phase) return;
  trackedDrives_.resize(tests_.size());
  for (const TLane& lane : lanes_) trackedDrives_[static_cast<std::size_t>(lane.Test)] = lane.Drive;
}

void TLockstepGroup::PlanNextEvent() {
  nextEvent_ = nextStopCheck_;
  anyZeroQuality_ = false;
  for (const TLane& lane : lanes_) {
    nextEvent_ = std::min(nextEvent_, lane.NextEvent());
    anyZeroQuality_ |= lane.Constants.ZeroQuality;
  }
}

}  // namespace

std::vector<TGroupRunEnd> RunGroup(std::span<const TGroupRun> runs, TSectionKind section,
                                   std::stop_token stop, const TGroupRunEnded& ended) {
  const TX87ControlScope controlWord;
  std::vector<TGroupRunEnd> ends(runs.size());
  for (std::size_t first = 0; first < runs.size(); first += kMaxGroupWidth) {
    const std::size_t count = std::min<std::size_t>(kMaxGroupWidth, runs.size() - first);
    TLockstepGroup group(runs.subspan(first, count), std::span(ends).subspan(first, count), first,
                         section, stop, ended);
    group.Run();
  }
  return ends;
}

}  // namespace swaylab
