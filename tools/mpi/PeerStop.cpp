/*
 * Turns a peer's announced stop into a stop of this process's own work, and later tells a lone
 * peer's stop from an interruption of both.
 */
#include "PeerStop.h"

#include <chrono>
#include <thread>

namespace swaylab {

// A token already stopped runs the callback inside this constructor, so source_ must be declared
// before interrupted_.
TOwnWorkStop::TOwnWorkStop(TProcessTransport& transport, std::stop_token interrupt)
    : transport_(transport), interrupted_(std::move(interrupt), TForward{&source_}) {}

void TOwnWorkStop::Poll() {
  if (transport_.PollStoppedPeer()) source_.request_stop();
}

std::optional<int> PeerStoppedAlone(const TProcessTransport& transport, std::stop_token interrupt) {
  const std::optional<int> peer = transport.StoppedPeer();
  for (int i = 0; peer && i < 50 && !interrupt.stop_requested(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (interrupt.stop_requested()) return std::nullopt;
  return peer;
}

}  // namespace swaylab
