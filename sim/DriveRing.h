/// \brief The drive's phases and cosines, computed by a second thread ahead of the stepper.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>

namespace swaylab {

/// The drive's phase depends only on the step index: phase(k) = double(phase(k-1) + h*omegaD),
/// from phase 0. A producer thread forms these phases in blocks, ahead of the stepper, through
/// a bounded single-producer, single-consumer ring, and their x87 cosines; the stepper takes
/// the blocks in order. The values are the ones the one-thread stepper forms, bit for bit:
/// a phase that overflows is passed on as infinity (the stepper raises the fault when it
/// stores it), and an argument beyond the x87 range has cosine 0.
///
/// The phases are cheap and the cosines are not: where fcos is slower than the stepper's
/// chain (as on some processors), the producer would hold the stepper back. So the phases of
/// every block the ring has room for are made first, and either thread may take a block's
/// cosines: the producer in order, the stepper, when its next block is not ready, the furthest
/// block whose phases are there and whose cosines nobody has taken, unless the producer has
/// filled the ring within the last ring's worth of blocks (it is then the faster side, and a
/// block taken over would only slow the stepper). A cosine is the same function of its phase
/// in either thread.
///
/// A thread that is ahead (a full ring) or behind (nothing to take) sleeps on the other's
/// counter instead of spinning. The producer ends when it has made every value or when the
/// ring is destroyed, which also waits for it: no thread outlives its ring.
class TDriveRing {
 public:
  static constexpr int kBlockSize = 4096;  // values per block: the threads meet once per block
  static constexpr int kBlockCount = 16;   // 16 blocks of 96 KiB: 1.5 MiB in all

  struct TBlock {
    double Phase[kBlockSize];
    long double Cosine[kBlockSize];
  };

  /// When the consumer may make a later block's cosines while its own block is not ready.
  enum class TTakeOver {
    WhenProducerBehind,  // unless the producer filled the ring lately (see above)
    ConsumerOnly,        // the producer makes the phases only: for tests of the consumer's part
  };

  /// Starts the producer for `count` steps with the phase advance h*omegaD (in extended), from
  /// the phase `startPhase` (0 for a new run; where it stopped for a continued one).
  TDriveRing(long double phaseAdvance, std::int64_t count, double startPhase = 0,
             TTakeOver takeOver = TTakeOver::WhenProducerBehind);
  ~TDriveRing();
  TDriveRing(const TDriveRing&) = delete;
  TDriveRing& operator=(const TDriveRing&) = delete;

  /// The consumer's next block (the previous one goes back to the producer); while it is not
  /// ready, the consumer makes the cosines of a later block, or waits.
  const TBlock& NextBlock();

  /// The blocks whose cosines the consumer made itself (for tests and benchmarks).
  std::int64_t BlocksTakenOver() const { return takenOver_; }

 private:
  void Produce(std::stop_token stop);
  /// Takes block `block`'s cosines for the calling thread; false when the other has them.
  bool Claim(std::int64_t block);
  /// Makes the cosines of a claimed block and tells that they are there.
  void MakeCosines(std::int64_t block);

  const long double phaseAdvance_;
  const double startPhase_;
  const std::int64_t blocksToMake_;
  const TTakeOver takeOver_;
  std::unique_ptr<TBlock[]> blocks_;
  std::atomic<std::uint64_t> phased_{0};    // blocks whose phases are made
  std::atomic<std::uint64_t> released_{0};  // blocks the consumer is done with
  // Per slot: 1 + the block whose cosines were taken, and 1 + the block whose cosines are made.
  std::atomic<std::uint64_t> claimed_[kBlockCount] = {};
  std::atomic<std::uint64_t> made_[kBlockCount] = {};
  // The producer's block when it last waited for room: a producer that fills the ring is the
  // faster side, and the consumer then leaves the cosines to it.
  std::atomic<std::int64_t> producerWaited_{0};
  std::int64_t current_ = -1;  // the consumer's block
  std::int64_t takenOver_ = 0;
  std::jthread producer_;  // last: it stops and joins before the blocks go
};

}  // namespace swaylab
