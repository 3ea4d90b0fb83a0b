#include "DriveRing.h"

#include "runtime/FloatEnvironment.h"
#include "runtime/X87Math.h"

namespace swaylab {

TDriveRing::TDriveRing(long double phaseAdvance, std::int64_t count, double startPhase,
                       TTakeOver takeOver)
    : phaseAdvance_(phaseAdvance),
      startPhase_(startPhase),
      blocksToMake_(count <= 0 ? 0 : (count + kBlockSize - 1) / kBlockSize),
      takeOver_(takeOver),
      blocks_(new TBlock[kBlockCount]) {
  producer_ = std::jthread([this](std::stop_token stop) { Produce(stop); });
}

TDriveRing::~TDriveRing() {
  producer_.request_stop();
  // Wake a producer that waits for room: any change of the counter ends its wait.
  released_.store(~std::uint64_t{0}, std::memory_order_release);
  released_.notify_one();
  producer_.join();
}

bool TDriveRing::Claim(std::int64_t block) {
  std::atomic<std::uint64_t>& claim = claimed_[block % kBlockCount];
  const auto mark = static_cast<std::uint64_t>(block) + 1;
  std::uint64_t seen = claim.load(std::memory_order_relaxed);
  // The slot holds an earlier block's mark until someone takes this block.
  while (seen < mark)
    if (claim.compare_exchange_weak(seen, mark, std::memory_order_acq_rel)) return true;
  return false;
}

void TDriveRing::MakeCosines(std::int64_t block) {
  TBlock& values = blocks_[block % kBlockCount];
  for (int i = 0; i < kBlockSize; ++i) values.Cosine[i] = Cos(values.Phase[i]);
  std::atomic<std::uint64_t>& made = made_[block % kBlockCount];
  made.store(static_cast<std::uint64_t>(block) + 1, std::memory_order_release);
  made.notify_one();
}

void TDriveRing::Produce(std::stop_token stop) {
  // The phase's sum is rounded under the x87 control word: the same as the stepper's thread.
  InitFloatEnvironment();
  double phase = startPhase_;
  std::int64_t phased = 0;
  for (std::int64_t block = 0; block < blocksToMake_; ++block) {
    // The phases of every block the ring has room for; at least this block's.
    for (;;) {
      const std::uint64_t released = released_.load(std::memory_order_acquire);
      // After the load: the destructor's wake-up leaves the counter no count any more.
      if (stop.stop_requested()) return;
      while (phased < blocksToMake_ &&
             static_cast<std::uint64_t>(phased) < released + kBlockCount) {
        TBlock& values = blocks_[phased % kBlockCount];
        for (int i = 0; i < kBlockSize; ++i) {
          // Rounded to double as the state stores it; an overflow becomes infinity here and a
          // fault in the stepper.
          phase = static_cast<double>(phase + phaseAdvance_);
          values.Phase[i] = phase;
        }
        ++phased;
        phased_.store(static_cast<std::uint64_t>(phased), std::memory_order_release);
        phased_.notify_one();
      }
      if (block < phased) break;
      producerWaited_.store(block, std::memory_order_relaxed);
      released_.wait(released, std::memory_order_acquire);
    }
    // The consumer may have taken this block's cosines while it waited.
    if (takeOver_ != TTakeOver::ConsumerOnly && Claim(block)) MakeCosines(block);
  }
}

const TDriveRing::TBlock& TDriveRing::NextBlock() {
  if (current_ >= 0) {
    released_.store(static_cast<std::uint64_t>(current_) + 1, std::memory_order_release);
    released_.notify_one();
  }
  ++current_;
  std::atomic<std::uint64_t>& made = made_[current_ % kBlockCount];
  const auto mark = static_cast<std::uint64_t>(current_) + 1;
  for (std::uint64_t seen = made.load(std::memory_order_acquire); seen != mark;
       seen = made.load(std::memory_order_acquire)) {
    // Not ready: make the cosines of the furthest block that nobody has taken, if any, so
    // that this thread works instead of waiting.
    const auto phased = static_cast<std::int64_t>(phased_.load(std::memory_order_acquire));
    const bool producerBehind =
        takeOver_ == TTakeOver::ConsumerOnly ||
        current_ - producerWaited_.load(std::memory_order_relaxed) > kBlockCount;
    bool tookOne = false;
    for (std::int64_t block = phased - 1; producerBehind && block >= current_ && !tookOne;
         --block) {
      if (Claim(block)) {
        MakeCosines(block);
        ++takenOver_;
        tookOne = true;
      }
    }
    // Nothing to take: wait for this block's phases, or for its cosines from the producer.
    if (tookOne) continue;
    if (phased <= current_)
      phased_.wait(static_cast<std::uint64_t>(phased), std::memory_order_acquire);
    else
      made.wait(seen, std::memory_order_acquire);
  }
  return blocks_[current_ % kBlockCount];
}

}  // namespace swaylab
