/// \brief How the processes of one job share its work: one process alone, or MPI ranks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

namespace swaylab {

/// A process's refusal to start: its rank, the exit status it ends with and what it says.
struct TRefusal {
  int Rank = 0;
  int Status = 2;
  std::string Message;
};

/// Process `Rank()` of `Size()`. Rank 0 writes everything: every other rank sends it bytes, which
/// arrive in the order sent. Alone, there is no one to send to or receive from.
class TProcessTransport {
 public:
  virtual ~TProcessTransport() = default;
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
  /// before its peers have sent all their work, which they would otherwise wait to send.
  virtual void EndJob(int) {}
  /// Another rank, stopped by a signal of its own before sending all its work: tells rank 0,
  /// so that it waits no longer for it.
  virtual void AnnounceStop() {}
  /// Rank 0: the rank that announced its stop while rank 0 waited for its bytes, if any.
  virtual std::optional<int> StoppedPeer() const { return std::nullopt; }
  /// Rank 0, while it runs its own work: takes a peer's announced stop now, if one came, and
  /// returns StoppedPeer(). Only on the thread that moves the bytes.
  virtual std::optional<int> PollStoppedPeer() { return StoppedPeer(); }
  /// Sends `size` bytes to rank 0; false when `interrupt` stopped the transfer.
  virtual bool SendBytes(const void*, std::size_t, std::stop_token) { return false; }
  /// Rank 0: the next `size` bytes from rank `from`; false when `interrupt` or the sender's
  /// announced stop cut the transfer.
  virtual bool ReceiveBytes(void*, std::size_t, int, std::stop_token) { return false; }
};

/// A text of any length as its size and then its bytes.
bool SendText(TProcessTransport& transport, const std::string& text, std::stop_token interrupt);
std::optional<std::string> ReceiveText(TProcessTransport& transport, int from,
                                       std::stop_token interrupt);

/// The arguments as one hash, for the processes to compare before any work runs.
std::uint64_t ArgumentsHash(int argc, const char* const* argv);

/// "process 1 of 2", as the first process names another in its messages.
std::string ProcessName(int rank, int size);

}  // namespace swaylab
