/// \brief SIGINT and SIGTERM as a stop request, so that a tool can end its work cleanly.
#pragma once

#include <stop_token>

namespace swaylab {

/// From now on SIGINT and SIGTERM no longer end the process at once: a thread of their own
/// waits for them and turns the first into a stop request. Call it in main() before any other
/// thread starts (threads inherit the blocked signals). A second signal ends the process as
/// the signal would.
void WatchInterruptions();

/// Stopped once SIGINT or SIGTERM arrived; never stopped when nobody watches.
std::stop_token InterruptionToken();

/// The signal that arrived (SIGINT or SIGTERM), or 0.
int InterruptingSignal();

/// The exit status of a process ended by that signal: 128 + its number (130, 143).
inline int InterruptedExitStatus() { return 128 + InterruptingSignal(); }

}  // namespace swaylab
