/// \brief Several runs advanced together, step by step, on one thread, so that the x87 unit
/// overlaps their independent sine chains.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

#include "PhaseSection.h"
#include "RunEnding.h"
#include "RunMeasures.h"
#include "RunObserver.h"
#include "RunParameters.h"

namespace swaylab {

/// One run of a group: its parameters, the observer of its section steps (none when null; the
/// group reports no progress) and the measurer it feeds (none when null).
struct TGroupRun {
  TRunParameters Parameters;
  TRunObserver* Observer = nullptr;
  TRunMeasurer* Measurer = nullptr;
};

/// How one run of a group ended.
struct TGroupRunEnd {
  TRunEnding Ending = TRunEnding::Completed;
  std::string Fault;            // the fault's message (ERuntimeError::what()), when Faulted
  std::int64_t FaultStep = -1;  // the index of the step in which the fault came
};

/// The most runs advanced together, and the width that a sweep gives a group unless told. The
/// time per step of a run falls with the width up to about 16 runs, where the sine unit is nearly
/// always busy (bench/RunGroupBenchmark.cpp).
inline constexpr int kMaxGroupWidth = 16;
inline constexpr int kDefaultGroupWidth = 16;

/// Runs every run of `runs` in lockstep on this thread, under the program's x87 control word.
/// Each run gives exactly what RunPendulum gives it alone with TDriveThread::Never and the same
/// section test: the same section steps, in order, to its observer; the same fault in the same
/// step; and its measurer fed as that run feeds it (every completed step's angle, and every
/// reported section step with its drive phase). A run with a negative step count makes no step.
/// A run that faults or ends leaves the group and the others go on; a fault that the observer
/// raises (an ERuntimeError) is the run's fault at that step, as it is for RunPendulum's caller.
/// Runs with the same drive frequency share the drive's phase and cosine; with the same section
/// position too, they also share the section test. The stop token is looked at every few
/// thousand steps: once it is set, the runs still going end as Stopped after a whole step.
/// More than kMaxGroupWidth runs go in groups one after another. `ended`, when given, is told
/// of each run as it leaves the group (with its index in `runs`), so that its results need not
/// wait for the longest run of the group.
using TGroupRunEnded = std::function<void(std::size_t run, const TGroupRunEnd& end)>;
std::vector<TGroupRunEnd> RunGroup(std::span<const TGroupRun> runs,
                                   TSectionKind section = TSectionKind::Cosine,
                                   std::stop_token stop = {}, const TGroupRunEnded& ended = {});

}  // namespace swaylab
