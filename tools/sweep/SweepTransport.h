/// \brief How the processes of a sweep share its values: one process alone, or MPI ranks.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "sweep/SweepValues.h"

namespace swaylab {

/// A process's refusal to start: its rank, the exit status it ends with and what it says.
struct TRefusal {
  int Rank = 0;
  int Status = 2;
  std::string Message;
};

/// "process 1 of 2", as the first process names another in its messages.
inline std::string ProcessName(int rank, int size) {
  return "process " + std::to_string(rank) + " of " + std::to_string(size);
}

/// Process `Rank()` of `Size()` runs the values k with k % Size() == Rank(). Rank 0 writes
/// everything: every other rank sends it its results in the order of k.
class TSweepTransport {
 public:
  virtual ~TSweepTransport() = default;
  virtual int Rank() const { return 0; }
  virtual int Size() const { return 1; }
  /// True under an MPI launcher, whose processes' standard output is a pipe to the launcher
  /// (which drops its errors).
  virtual bool UnderLauncher() const { return false; }
  /// True when every process holds the same value (their arguments' hash); every process
  /// learns the answer.
  virtual bool AllAgree(std::uint64_t) { return true; }
  /// Every process gives its own verdict on its arguments and outputs (nothing: it agrees);
  /// every process learns the refusal of the lowest rank that refused, if any, so that all
  /// end together and none waits for a peer that has left.
  virtual std::optional<TRefusal> Agree(std::optional<TRefusal> own) { return own; }
  /// Ends every process of the job at once with `status`: for the first process when it stops
  /// before its peers have sent all their values, which they would otherwise wait to send.
  virtual void EndJob(int) {}
  /// Another rank, stopped by a signal of its own before sending all its values: tells rank 0,
  /// so that it waits no longer for them.
  virtual void AnnounceStop() {}
  /// Rank 0: the rank that announced its stop while rank 0 waited for a value, if any.
  virtual std::optional<int> StoppedPeer() const { return std::nullopt; }
  /// Sends this rank's next result to rank 0; false when `interrupt` stopped the transfer.
  virtual bool Send(const TValueResult&, std::stop_token) { return true; }
  /// Rank 0: the next result of rank `from`; nothing when `interrupt` stopped the transfer.
  virtual std::optional<TValueResult> Receive(int, std::stop_token) { return TValueResult{}; }
};

}  // namespace swaylab
