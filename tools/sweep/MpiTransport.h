/// \brief The sweep's values shared among MPI processes.
#pragma once

#include <memory>

#include "SweepTransport.h"

namespace swaylab {

/// Initialises MPI for the life of the object (only the main thread calls MPI). Results travel
/// as their fault text, their measures' bytes (when they have them) and their rows' bytes, in
/// pieces of at most 65,536 rows; messages from one rank arrive in the order sent, which is the
/// order of k.
class TMpiTransport final : public TSweepTransport {
 public:
  TMpiTransport(int& argc, char**& argv);
  ~TMpiTransport() override;
  int Rank() const override { return rank_; }
  int Size() const override { return size_; }
  bool UnderLauncher() const override { return true; }
  bool AllAgree(std::uint64_t value) override;
  std::optional<TRefusal> Agree(std::optional<TRefusal> own) override;
  void EndJob(int status) override;
  void AnnounceStop() override;
  std::optional<int> StoppedPeer() const override { return stoppedPeer_; }
  bool Send(const TValueResult& result, std::stop_token interrupt) override;
  std::optional<TValueResult> Receive(int from, std::stop_token interrupt) override;

 private:
  int rank_ = 0;
  int size_ = 1;
  std::optional<int> stoppedPeer_;
};

}  // namespace swaylab
