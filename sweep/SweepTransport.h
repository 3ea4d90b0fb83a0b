/// \brief How the processes of a sweep share its values: one process alone, or MPI ranks.
#pragma once

#include "batch/SweepValues.h"

namespace swaylab {

/// Process `Rank()` of `Size()` runs the values k with k % Size() == Rank(). Rank 0 writes
/// everything: every other rank sends it its results in the order of k.
class TSweepTransport {
 public:
  virtual ~TSweepTransport() = default;
  virtual int Rank() const { return 0; }
  virtual int Size() const { return 1; }
  /// Sends this rank's next result to rank 0.
  virtual void Send(const TValueResult&) {}
  /// Rank 0: the next result of rank `from`.
  virtual TValueResult Receive(int) { return {}; }
};

}  // namespace swaylab
