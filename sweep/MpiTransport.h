/// \brief The sweep's values shared among MPI processes.
#pragma once

#include <memory>

#include "SweepTransport.h"

namespace swaylab {

/// Initialises MPI for the life of the object (only the main thread calls MPI). Results travel
/// as their fault text and their rows' bytes; messages from one rank arrive in the order sent,
/// which is the order of k.
class TMpiTransport final : public TSweepTransport {
 public:
  TMpiTransport(int& argc, char**& argv);
  ~TMpiTransport() override;
  int Rank() const override { return rank_; }
  int Size() const override { return size_; }
  void Send(const TValueResult& result) override;
  TValueResult Receive(int from) override;

 private:
  int rank_ = 0;
  int size_ = 1;
};

}  // namespace swaylab
