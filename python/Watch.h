/// \brief The calling thread's side of a run on worker threads: it waits without the GIL, and
/// every so often takes it back to answer Ctrl+C and to call the progress callback.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <utility>

namespace swaylab::python {

namespace py = pybind11;

class TWatch {
 public:
  /// How often the waiting thread looks: well within the half second a Ctrl+C may take.
  static constexpr std::chrono::milliseconds kInterval{50};

  explicit TWatch(py::object progress) : progress_(std::move(progress)) {}

  /// The token the run stops at, set by a signal or by a failing callback.
  std::stop_token StopToken() const { return stop_.get_token(); }
  /// With the GIL released: when kInterval has passed since the last look, takes the GIL,
  /// runs the signal handlers (a KeyboardInterrupt stops the run) and reports the progress.
  void Look(std::int64_t done, std::int64_t total);
  /// With the GIL held: the same at once.
  void LookNow(std::int64_t done, std::int64_t total);
  /// With the GIL held: runs `work` on a worker thread, waiting without the GIL and looking
  /// every kInterval with `progress()`'s (done, total) until it ends; rethrows its exception.
  void RunOnWorker(const std::function<void()>& work,
                   const std::function<std::pair<std::int64_t, std::int64_t>()>& progress);
  /// With the GIL held, after the run: raises what stopped it (KeyboardInterrupt, or the
  /// callback's exception).
  void RaiseIfStopped();

 private:
  py::object progress_;
  std::stop_source stop_;
  std::optional<py::error_already_set> error_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace swaylab::python
