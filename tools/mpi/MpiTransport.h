/// \brief A job's work shared among MPI processes.
#pragma once

#include <memory>

#include "ProcessTransport.h"

namespace swaylab {

/// Initialises MPI for the life of the object (only the main thread calls MPI). Bytes travel in
/// pieces small enough for MPI's int counts; messages from one rank arrive in the order sent.
class TMpiTransport final : public TProcessTransport {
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
  std::optional<int> PollStoppedPeer() override;
  bool SendBytes(const void* data, std::size_t size, std::stop_token interrupt) override;
  bool ReceiveBytes(void* data, std::size_t size, int from, std::stop_token interrupt) override;

 private:
  int rank_ = 0;
  int size_ = 1;
  std::optional<int> stoppedPeer_;
};

}  // namespace swaylab
