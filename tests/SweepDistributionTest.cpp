// The first process of a sweep shared among processes: another process's announced stop ends
// its wait, even for a value of its own that would run for minutes.
#include <gtest/gtest.h>

#include <optional>
#include <stop_token>

#include "sim/RunParameters.h"
#include "tools/sweep/SweepDistribution.h"

namespace swaylab {
namespace {

/// Process 0 of 2, to which process 1 announces its stop at the second look.
class TPeerStopsTransport : public TProcessTransport {
 public:
  int Size() const override { return 2; }
  std::optional<int> StoppedPeer() const override { return stopped_; }
  std::optional<int> PollStoppedPeer() override {
    if (++polls_ >= 2) stopped_ = 1;
    return stopped_;
  }

 private:
  int polls_ = 0;
  std::optional<int> stopped_;
};

TEST(SweepDistribution, APeerStoppedAloneEndsTheWaitForAValueOfOurOwn) {
  // Two billion steps: minutes on the map, were the wait not ended.
  TFieldTexts texts = DefaultFieldTexts();
  texts[static_cast<std::size_t>(TParameterField::TotalSteps)] = "2000000000";
  TPeerStopsTransport transport;
  TSweepDistribution distribution(
      2, 1, 1, [&texts](std::size_t) { return texts; }, {}, transport);
  int waited = 0;
  EXPECT_FALSE(distribution.Next(0, {}, [&] { ++waited; }));
  EXPECT_EQ(transport.StoppedPeer(), 1);
  // The progress shown while waiting is still shown.
  EXPECT_GE(waited, 1);
}

}  // namespace
}  // namespace swaylab
