/*
 * Turns the first SIGINT or SIGTERM into a stop request on one shared stop source: a detached
 * thread triggers it, and holders of a token observe it.
 */
#include "Interruption.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

namespace swaylab {
namespace {

std::stop_source& Interruptions() {
  static std::stop_source source;
  return source;
}

std::atomic<int> arrived{0};

}  // namespace

void WatchInterruptions() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals] {
    int signal = 0;
    if (sigwait(&signals, &signal) != 0) return;
    // Stored before the stop is requested, so that code that sees the stop can already read the
    // signal's number.
    arrived.store(signal);
    Interruptions().request_stop();
    // The work now ends cleanly; a second signal is the user's insistence.
    sigwait(&signals, &signal);
    ::signal(signal, SIG_DFL);
    // raise() sends the signal to this thread, where it would stay pending while blocked.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    raise(signal);
  }).detach();
}

std::stop_token InterruptionToken() { return Interruptions().get_token(); }

int InterruptingSignal() { return arrived.load(); }

}  // namespace swaylab
