/*
 * Lets a Python thread wait for C++ work while still serving signals and a progress callback. The
 * first Python error is stored and requests the stop; the work ends by its token, and
 * RaiseIfStopped throws the stored error afterwards.
 */
#include "Watch.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace swaylab::python {

void TWatch::Look(std::int64_t done, std::int64_t total) {
  // Tested before the GIL is taken, so frequent calls cost little.
  if (std::chrono::steady_clock::now() - last_ < kInterval) return;
  py::gil_scoped_acquire gil;
  LookNow(done, total);
}

void TWatch::LookNow(std::int64_t done, std::int64_t total) {
  last_ = std::chrono::steady_clock::now();
  // After an error no callback runs again, so the first error is the one raised.
  if (error_) return;
  try {
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
    if (!progress_.is_none()) progress_(done, total);
  } catch (py::error_already_set& error) {
    error_.emplace(std::move(error));
    stop_.request_stop();
  }
}

void TWatch::RunOnWorker(const std::function<void()>& work,
                         const std::function<std::pair<std::int64_t, std::int64_t>()>& progress) {
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  {
    py::gil_scoped_release release;
    std::thread worker([&] {
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      done = true;
      ended.notify_all();
    });
    std::unique_lock lock(mutex);
    while (!ended.wait_for(lock, kInterval, [&] { return done; })) {
      // Unlocked while Python runs, so the worker can mark itself done meanwhile.
      lock.unlock();
      const auto [count, total] = progress();
      {
        py::gil_scoped_acquire gil;
        LookNow(count, total);
      }
      lock.lock();
    }
    lock.unlock();
    worker.join();
  }
  // Read after the join, which orders it behind the worker's write.
  if (failure) std::rethrow_exception(failure);
}

void TWatch::RaiseIfStopped() {
  if (error_) {
    // Moved out and cleared first, so the error is raised once.
    py::error_already_set error = std::move(*error_);
    error_.reset();
    throw error;
  }
}

}  // namespace swaylab::python
