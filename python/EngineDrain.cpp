/*
 * Pulls results one by one from a threaded engine while the GIL is released, and lets the watch
 * take it back for signals and progress.
 */
#include "EngineDrain.h"

#include <optional>

namespace swaylab::python {

void DrainEngine(const std::function<std::unique_ptr<TThreadedSweep>()>& start, std::size_t count,
                 const TSweepProgress& progress, TWatch& watch,
                 const std::function<void(TValueResult&&)>& take) {
  const std::int64_t total = 100LL * static_cast<std::int64_t>(count);
  {
    py::gil_scoped_release release;
    std::unique_ptr<TThreadedSweep> pool = start();
    const auto look = [&] { watch.Look(progress.Points(), total); };
    for (std::size_t k = 0; k < count; ++k) {
      std::optional<TValueResult> result = pool->Next(watch.StopToken(), look);
      if (!result || result->Stopped) break;
      take(std::move(*result));
      look();
    }
    pool->RequestStop();
    // Ends the engine before the GIL is taken back and before the state its lambdas captured can
    // go away.
    pool.reset();
  }
  watch.RaiseIfStopped();
  // Reached only when nothing was raised; the check after it raises what this last callback threw.
  watch.LookNow(total, total);
  watch.RaiseIfStopped();
}

}  // namespace swaylab::python
