/// \brief The calling thread's loop over a sweep engine's results, shared by sweep() and
/// plane(): it waits without the GIL, reports progress and answers Ctrl+C.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "Watch.h"
#include "sweep/SweepProgress.h"
#include "sweep/ThreadedSweep.h"

namespace swaylab::python {

/// With the GIL held: starts the engine with `start` and hands its first `count` results, in
/// order, to `take` (called without the GIL), reporting the percent points of `progress` out of
/// 100 per value. A stop (Ctrl+C, a failing callback) ends the loop; the engine's threads end
/// before it returns, and what stopped it is raised.
void DrainEngine(const std::function<std::unique_ptr<TThreadedSweep>()>& start, std::size_t count,
                 const TSweepProgress& progress, TWatch& watch,
                 const std::function<void(TValueResult&&)>& take);

}  // namespace swaylab::python
