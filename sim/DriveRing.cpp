#include "DriveRing.h"

#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/X87Math.h"

namespace swaylab {

TDriveRing::TDriveRing(long double phaseAdvance, std::int64_t count)
    : phaseAdvance_(phaseAdvance),
      blocksToMake_(count <= 0 ? 0 : (count + kBlockSize - 1) / kBlockSize),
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

void TDriveRing::Produce(std::stop_token stop) {
  // The phase's sum is rounded under the x87 control word: the same as the stepper's thread.
  InitFloatEnvironment();
  double phase = 0;
  for (std::int64_t block = 0; block < blocksToMake_; ++block) {
    std::uint64_t released = released_.load(std::memory_order_acquire);
    while (static_cast<std::uint64_t>(block) >= released + kBlockCount) {
      if (stop.stop_requested()) return;
      released_.wait(released, std::memory_order_acquire);
      released = released_.load(std::memory_order_acquire);
    }
    if (stop.stop_requested()) return;
    TBlock& values = blocks_[block % kBlockCount];
    for (int i = 0; i < kBlockSize; ++i) {
      // Rounded to double as the state stores it; an overflow becomes infinity here and a
      // fault in the stepper.
      phase = static_cast<double>(phase + phaseAdvance_);
      values.Phase[i] = phase;
      values.Cosine[i] = Cos(phase);
    }
    produced_.store(static_cast<std::uint64_t>(block) + 1, std::memory_order_release);
    produced_.notify_one();
  }
}

const TDriveRing::TBlock& TDriveRing::NextBlock() {
  if (current_ >= 0) {
    released_.store(static_cast<std::uint64_t>(current_) + 1, std::memory_order_release);
    released_.notify_one();
  }
  ++current_;
  std::uint64_t produced = produced_.load(std::memory_order_acquire);
  while (produced <= static_cast<std::uint64_t>(current_)) {
    produced_.wait(produced, std::memory_order_acquire);
    produced = produced_.load(std::memory_order_acquire);
  }
  return blocks_[current_ % kBlockCount];
}

}  // namespace swaylab
