/*
 * Sorts runs into clusters with the same drive, lays one grid per cluster and integrates each
 * cluster in chunks of at most kOdeGroupWidth lanes. RunChunk is the main loop: the kernel
 * advances the lanes together to the next step where something is due, then each active lane is
 * checked for a finite state and gets its hand-on state, tangent normalization, row, progress and
 * end, in that order. A run that ends leaves through End, which writes its result at the run's own
 * index, while its lane is zeroed and the others go on.
 */
#include "OdeGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "DriveGrid.h"
#include "Engine.h"
#include "LaneFaults.h"
#include "LaneKernel.h"
#include "OdeLyapunov.h"
#include "ScalarLane.h"
#include "VectorPath.h"
#include "runtime/FloatEnvironment.h"
#include "sim/PeriodClassifier.h"

namespace swaylab {

namespace {

/// A run's bookkeeping beside its lane.
struct TLaneRun {
  std::size_t Run = 0;
  const TOdeRun* Source = nullptr;
  std::int64_t LastStep = 0;
  std::int64_t FirstRow = 0;
  std::int64_t HandOnStep = -1;  // the step whose state it hands on; -1 for none
  std::optional<TOdeState> HandedOn;
  int Percent = -1;
  bool Active = true;
  // Set by the run's first row; the stretch that ends at that row is therefore not summed.
  bool Measuring = false;
  std::optional<TPeriodClassifier> Periods;
  std::optional<TOdeLyapunov> Lyapunov;
};

/// One chunk of runs that share a grid, in lanes.
class TLaneChunk {
 public:
  TLaneChunk(const TDriveGrid& grid, TVectorPath path, bool measure, std::size_t runs)
      : grid_(grid), kernel_(LaneKernelOf(path)), measure_(measure) {
    const std::size_t multiple = LaneMultiple(path);
    // Rounds up to whole multiples: with a multiple of 16, 20 runs give (20 + 15) / 16 * 16 = 32
    // lanes. The padding lanes stay zero.
    const std::size_t padded = (runs + multiple - 1) / multiple * multiple;
    for (auto* values :
         {&theta_, &turns_, &omega_, &inverseQuality_, &amplitude_, &savedTheta_, &savedOmega_})
      values->assign(padded, 0.0);
    if (measure)
      for (auto& tangent : tangent_) tangent.assign(padded, 0.0);
    // The block points into this object's vectors, so none of them may be resized from here on.
    lanes_.Theta = theta_.data();
    lanes_.Turns = turns_.data();
    lanes_.Omega = omega_.data();
    lanes_.InverseQuality = inverseQuality_.data();
    lanes_.Amplitude = amplitude_.data();
    if (measure)
      for (int t = 0; t < 4; ++t) lanes_.Tangent[t] = tangent_[t].data();
    lanes_.Count = padded;
  }

  void Place(std::size_t lane, const TRunParameters& params) {
    theta_[lane] = params.ThetaStart;
    omega_[lane] = params.OmegaStart;
    // A quality factor of 0 gives an infinity here, which surfaces as the lane's fault once it is
    // stepped.
    inverseQuality_[lane] = 1.0 / params.QualityFactor;
    amplitude_[lane] = params.ForceAmplitude;
    if (measure_) {
      tangent_[0][lane] = 1.0;  // u = (1, 0)
      tangent_[3][lane] = 1.0;  // v = (0, 1)
    }
  }

  /// Empties a lane whose run has ended, so that it computes nothing costly.
  void Clear(std::size_t lane) {
    theta_[lane] = turns_[lane] = omega_[lane] = inverseQuality_[lane] = amplitude_[lane] = 0.0;
    if (measure_)
      for (auto& tangent : tangent_) tangent[lane] = 0.0;
  }

  /// Steps k + 1 .. k + count (count 1 from k = 0).
  void Advance(std::int64_t k, std::int64_t count) {
    // The kernel overwrites the lanes in place, so the start of the stretch is kept for Fault to
    // replay. Turns are left out because neither the finiteness test nor the fault message uses
    // them.
    savedTheta_ = theta_;
    savedOmega_ = omega_;
    kernel_(lanes_, grid_.StepsAfter(k, count));
  }

  /// The step of Advance(k, count) at which the lane's state first stopped being finite, and its
  /// fault, found by taking those steps again one at a time on the scalar path (the same bits).
  std::pair<std::int64_t, std::string> Fault(std::size_t lane, std::int64_t k,
                                             std::int64_t count) const {
    TScalarLane one(savedTheta_[lane], savedOmega_[lane], inverseQuality_[lane], amplitude_[lane]);
    // A step is numbered by its end: after Advance(100, 50), a state that breaks between 120 and
    // 121 is reported as step 121.
    for (std::int64_t step = k; step < k + count; ++step)
      if (auto fault = one.Step(grid_.StepsAfter(step, 1))) return {step + 1, std::move(*fault)};
    return {k + count, EOverflow().what()};
  }

  /// The lane's state carried on from its step to the drive's phase 0 by `drive` (no step when
  /// its Count is 0), on the scalar path; nothing when that leaves it not finite.
  std::optional<TOdeState> AtPhaseZero(std::size_t lane, const TDriveSteps& drive) const {
    if (drive.Count == 0) return TOdeState{theta_[lane], omega_[lane]};
    TScalarLane one(theta_[lane], omega_[lane], inverseQuality_[lane], amplitude_[lane]);
    if (one.Step(drive)) return std::nullopt;
    return TOdeState{one.ReducedTheta(), one.Omega()};
  }

  /// The reduced angle, and the angle as integrated (never wrapped).
  double ReducedTheta(std::size_t lane) const { return theta_[lane]; }
  double Theta(std::size_t lane) const { return UnwrappedAngle(theta_[lane], turns_[lane]); }
  double Omega(std::size_t lane) const { return omega_[lane]; }

  /// Orthonormalizes the lane's tangent vectors: the stretch of the period that ended.
  TStretch Normalize(std::size_t lane) {
    // The four tangent entries form a 2×2 matrix stored row by row, while each vector is a column:
    // the first lies in entries 0 and 2, the second in 1 and 3.
    std::array<double, 2> first{tangent_[0][lane], tangent_[2][lane]};
    std::array<double, 2> second{tangent_[1][lane], tangent_[3][lane]};
    const TStretch stretch = Orthonormalize(first, second);
    tangent_[0][lane] = first[0];
    tangent_[2][lane] = first[1];
    tangent_[1][lane] = second[0];
    tangent_[3][lane] = second[1];
    return stretch;
  }

 private:
  const TDriveGrid& grid_;
  TLaneKernel kernel_;
  bool measure_;
  std::vector<double> theta_, turns_, omega_, inverseQuality_, amplitude_, savedTheta_, savedOmega_;
  std::array<std::vector<double>, 4> tangent_;
  TLaneBlock lanes_;
};

// Run moves the results out at its end, so one runner serves one call.
class TGroupRunner {
 public:
  TGroupRunner(std::span<const TOdeRun> runs, int stepsPerPeriod, std::stop_token stop,
               const TOdeRunEnded& ended)
      : runs_(runs),
        stepsPerPeriod_(stepsPerPeriod),
        stop_(std::move(stop)),
        ended_(ended),
        path_(ActiveVectorPath()),
        results_(runs.size()) {}

  std::vector<TOdeRunEnd> Run() {
    // Runs that share the drive share a grid, in the order of their first run.
    std::vector<std::pair<std::pair<double, double>, std::vector<std::size_t>>> clusters;
    for (std::size_t r = 0; r < runs_.size(); ++r) {
      const TRunParameters& p = runs_[r].Parameters;
      const std::pair<double, double> drive{p.DriveFrequency, p.SectionPosition};
      auto same = std::find_if(clusters.begin(), clusters.end(), [&](const auto& cluster) {
        // Compares bits, not values: 0.0 and -0.0 get separate grids, and two NaNs with the same
        // bits share one, where == would never match them.
        return std::memcmp(&cluster.first, &drive, sizeof drive) == 0;
      });
      if (same == clusters.end()) same = clusters.insert(clusters.end(), {drive, {}});
      same->second.push_back(r);
    }
    for (const auto& [drive, members] : clusters) {
      std::optional<TDriveGrid> grid;
      try {
        grid.emplace(drive.first, drive.second, stepsPerPeriod_);
      } catch (const ERuntimeError& error) {
        for (std::size_t r : members) End(r, TRunEnding::Faulted, error.what(), 0, nullptr);
        continue;
      }
      // 150 members make chunks of 64, 64 and 22.
      for (std::size_t first = 0; first < members.size(); first += kOdeGroupWidth) {
        const std::size_t count = std::min<std::size_t>(kOdeGroupWidth, members.size() - first);
        RunChunk(*grid, std::span(members).subspan(first, count));
      }
    }
    return std::move(results_);
  }

 private:
  void RunChunk(const TDriveGrid& grid, std::span<const std::size_t> members) {
    // One measuring run makes the whole chunk carry tangent vectors; the lanes that did not ask
    // for it are normalized too but never summed.
    const bool measure = std::any_of(members.begin(), members.end(),
                                     [&](std::size_t r) { return runs_[r].Measure; });
    TLaneChunk chunk(grid, path_, measure, members.size());
    std::vector<TLaneRun> lanes(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      TLaneRun& lane = lanes[i];
      lane.Run = members[i];
      lane.Source = &runs_[lane.Run];
      const TRunParameters& p = lane.Source->Parameters;
      lane.LastStep = grid.LastStepOf(p);
      lane.FirstRow = grid.FirstRowOf(p);
      if (lane.Source->Measure) {
        lane.Periods.emplace(p);
        lane.Lyapunov.emplace(p, grid.Period());
      }
      chunk.Place(i, p);
      if (lane.Source->HandOn) {
        lane.HandOnStep = grid.LastPeriodStepOf(p);
        // The loop below never ends a stretch at step 0, so a run shorter than one drive period
        // hands on its start here.
        if (lane.HandOnStep == 0) lane.HandedOn = TOdeState{p.ThetaStart, p.OmegaStart};
      }
      Report(lane, 0);
      if (lane.Active && lane.LastStep == 0) Finish(chunk, i, lane, TRunEnding::Completed, {}, -1);
    }
    std::int64_t k = 0;
    const std::int64_t period = grid.StepsPerPeriod();
    while (std::any_of(lanes.begin(), lanes.end(), [](const TLaneRun& l) { return l.Active; })) {
      std::int64_t end = k + 1;
      if (k > 0) {
        const std::int64_t firstSection = grid.FirstSectionStep();
        // Goes to the next section: with a period of 100 and the first section at 30, k = 1 leads
        // to 30, k = 30 to 130, and k = 50 to 130 as well.
        end = k < firstSection ? firstSection : k + period - (k - firstSection) % period;
        for (const TLaneRun& lane : lanes)
          if (lane.Active) {
            // No active lane may pass its last step; since lanes that reached theirs are already
            // inactive, end stays above k.
            end = std::min(end, lane.LastStep);
            // The kernel's steps come out the same bits however they are split.
            if (lane.HandOnStep > k) end = std::min(end, lane.HandOnStep);
          }
      }
      const std::int64_t count = end - k;
      chunk.Advance(k, count);
      const bool section = grid.IsSectionStep(end);
      for (std::size_t i = 0; i < lanes.size(); ++i) {
        TLaneRun& lane = lanes[i];
        if (!lane.Active) continue;
        const double theta = chunk.ReducedTheta(i), omega = chunk.Omega(i);
        // Tested before anything else uses the state, so that no row or hand-on is formed from a
        // non-finite one.
        if (!FiniteState(theta, omega)) {
          auto [step, fault] = chunk.Fault(i, k, count);
          Finish(chunk, i, lane, TRunEnding::Faulted, std::move(fault), step);
          continue;
        }
        if (end == lane.HandOnStep) lane.HandedOn = chunk.AtPhaseZero(i, grid.ToPhaseZero());
        // Normalizing starts at the first section, even before the first row, but a stretch is
        // summed only once Measuring is set. ReportRow sets it afterwards, so a first row at 130
        // with a period of 100 makes 130 to 230 the first stretch counted.
        if (section && measure) {
          const TStretch stretch = chunk.Normalize(i);
          if (lane.Measuring) lane.Lyapunov->AddPeriod(stretch);
        }
        // A false result means Finish has already closed the lane, so it must get no progress or
        // second end.
        if (section && end >= lane.FirstRow && end <= lane.LastStep &&
            !ReportRow(chunk, i, lane, end, grid))
          continue;
        Report(lane, end);
        if (lane.Active && end >= lane.LastStep)
          Finish(chunk, i, lane, TRunEnding::Completed, {}, -1);
      }
      k = end;
      // Checked after the lanes' own endings, so a run that completed in this stretch stays
      // Completed, and a stopped one keeps the measures of its periods so far.
      if (stop_.stop_requested())
        for (std::size_t i = 0; i < lanes.size(); ++i)
          if (lanes[i].Active) Finish(chunk, i, lanes[i], TRunEnding::Stopped, {}, -1);
    }
  }

  /// The row of a section step; false when it ended the run with a fault.
  bool ReportRow(TLaneChunk& chunk, std::size_t i, TLaneRun& lane, std::int64_t step,
                 const TDriveGrid& grid) {
    const TRunParameters& p = lane.Source->Parameters;
    try {
      const TSectionStep row = grid.RowAt(step, chunk.Theta(i), chunk.Omega(i), p.VerticalScale);
      if (lane.Source->Observer != nullptr) lane.Source->Observer->OnSectionStep(row);
      if (lane.Periods) {
        // The row lies exactly at the section's phase: nothing to carry it along.
        lane.Periods->AddCrossing(row, p.SectionPosition);
        lane.Measuring = true;
      }
    } catch (const ERuntimeError& error) {
      Finish(chunk, i, lane, TRunEnding::Faulted, error.what(), step);
      return false;
    }
    return true;
  }

  /// The progress Round(k / LastStep * 100), when it changed.
  void Report(TLaneRun& lane, std::int64_t k) {
    if (lane.Source->Observer == nullptr) return;
    // A run without steps counts as done at once. Otherwise halves round up: step 1 of 200 is 0.5
    // and reports 1.
    const int percent =
        lane.LastStep <= 0
            ? 100
            : static_cast<int>(std::lround(static_cast<long double>(k) * 100 / lane.LastStep));
    if (percent == lane.Percent) return;
    lane.Percent = percent;
    lane.Source->Observer->OnProgress(percent);
  }

  // The one way out for a run that has a lane. Clear wipes the lane, so whatever is still needed
  // from it, such as the fault's step or the hand-on state, must be taken before.
  void Finish(TLaneChunk& chunk, std::size_t i, TLaneRun& lane, TRunEnding ending,
              std::string fault, std::int64_t faultStep) {
    lane.Active = false;
    chunk.Clear(i);
    End(lane.Run, ending, std::move(fault), faultStep, &lane);
  }

  void End(std::size_t r, TRunEnding ending, std::string fault, std::int64_t faultStep,
           const TLaneRun* lane) {
    TOdeRunEnd& end = results_[r];
    end.Ending = ending;
    end.Fault = std::move(fault);
    end.FaultStep = faultStep;
    if (runs_[r].Measure) {
      if (lane != nullptr && lane->Lyapunov)
        end.Measures =
            CombineMeasures(lane->Lyapunov->Result(stepsPerPeriod_), lane->Periods->Result());
      else
        end.Measures = NoMeasures();
    }
    // A stopped or faulted run hands nothing on, even if it had already passed its hand-on step.
    if (ending == TRunEnding::Completed && lane != nullptr) end.HandedOn = lane->HandedOn;
    // The callback gets a copy, as the original stays in results_ for Run to return.
    if (ended_) ended_(r, TOdeRunEnd(end));
  }

  std::span<const TOdeRun> runs_;
  int stepsPerPeriod_;
  std::stop_token stop_;
  const TOdeRunEnded& ended_;
  TVectorPath path_;
  std::vector<TOdeRunEnd> results_;
};

}  // namespace

std::vector<TOdeRunEnd> RunOdeGroup(std::span<const TOdeRun> runs, int stepsPerPeriod,
                                    std::stop_token stop, const TOdeRunEnded& ended) {
  CheckEngineSettings({TEngine::Ode, stepsPerPeriod});
  const TX87ControlScope controlWord;  // the pixel mapping's rounding
  return TGroupRunner(runs, stepsPerPeriod, std::move(stop), ended).Run();
}

TOdeRunEnd RunOde(const TRunParameters& params, int stepsPerPeriod, TRunObserver& observer,
                  std::stop_token stop, bool measure) {
  const TOdeRun run{params, &observer, measure};
  return std::move(RunOdeGroup(std::span(&run, 1), stepsPerPeriod, std::move(stop))[0]);
}

}  // namespace swaylab
