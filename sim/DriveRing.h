/// \brief The drive's phases and cosines, computed by a second thread ahead of the stepper.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>

namespace swaylab {

/// The drive's phase depends only on the step index: phase(k) = double(phase(k-1) + h*omegaD),
/// from phase 0. A producer thread forms these phases and their x87 cosines in blocks, ahead
/// of the stepper, through a bounded single-producer, single-consumer ring; the stepper takes
/// the blocks in order. The values are the ones the one-thread stepper forms, bit for bit:
/// a phase that overflows is passed on as infinity (the stepper raises the fault when it
/// stores it), and an argument beyond the x87 range has cosine 0.
///
/// A thread that is ahead (a full ring) or behind (an empty one) sleeps on the other's counter
/// instead of spinning. The producer ends when it has made every value or when the ring is
/// destroyed, which also waits for it: no thread outlives its ring.
class TDriveRing {
 public:
  static constexpr int kBlockSize = 4096;  // values per block: the threads meet once per block
  static constexpr int kBlockCount = 16;   // 16 blocks of 96 KiB: 1.5 MiB in all

  struct TBlock {
    double Phase[kBlockSize];
    long double Cosine[kBlockSize];
  };

  /// Starts the producer for `count` steps with the phase advance h*omegaD (in extended).
  TDriveRing(long double phaseAdvance, std::int64_t count);
  ~TDriveRing();
  TDriveRing(const TDriveRing&) = delete;
  TDriveRing& operator=(const TDriveRing&) = delete;

  /// The consumer's next block (the previous one goes back to the producer); waits while the
  /// producer is behind.
  const TBlock& NextBlock();

 private:
  void Produce(std::stop_token stop);

  const long double phaseAdvance_;
  const std::int64_t blocksToMake_;
  std::unique_ptr<TBlock[]> blocks_;
  std::atomic<std::uint64_t> produced_{0};  // blocks made
  std::atomic<std::uint64_t> released_{0};  // blocks the consumer is done with
  std::int64_t current_ = -1;               // the consumer's block
  std::jthread producer_;                   // last: it stops and joins before the blocks go
};

}  // namespace swaylab
