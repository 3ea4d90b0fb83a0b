// A sweep value's result as it travels between processes under mpirun: every part arrives,
// its fault's step too.
#include <gtest/gtest.h>

#include <cstring>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "sweep/SweepValues.h"
#include "tools/sweep/ValueResultMessages.h"

namespace swaylab {
namespace {

/// A transport whose rank 0 receives, from any rank, the bytes it sent itself.
class TLoopTransport : public TProcessTransport {
 public:
  // Appends, so successive sends form one byte stream without message boundaries; the stop token
  // is not looked at.
  bool SendBytes(const void* data, std::size_t size, std::stop_token) override {
    const auto* bytes = static_cast<const char*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    return true;
  }
  // The rank is ignored. A request for more bytes than are left unread fails at once and consumes
  // nothing, so a receiver that expects too much gets false instead of waiting.
  bool ReceiveBytes(void* data, std::size_t size, int, std::stop_token) override {
    if (bytes_.size() - read_ < size) return false;
    std::memcpy(data, bytes_.data() + read_, size);
    read_ += size;
    return true;
  }
  bool AllRead() const { return read_ == bytes_.size(); }

 private:
  std::vector<char> bytes_;
  // Moves only after the size check in ReceiveBytes, so it stays at or below bytes_.size() and the
  // unsigned subtraction there cannot wrap.
  std::size_t read_ = 0;
};

std::vector<TSectionStep> RowsOf(const TValueResult& result) {
  std::vector<TSectionStep> rows;
  // push_back returns nothing, so the comma operator supplies the true that the callback returns.
  result.Rows.ForEachRow([&](const TSectionStep& step) { return rows.push_back(step), true; });
  return rows;
}

TEST(ValueResultMessages, AResultArrivesWholeWithItsFaultAndItsStep) {
  struct TCase {
    const char* Name;
    std::string Quality, Steps;
    TEngine Engine;
    bool Faults;
  };
  const TCase cases[] = {
      {"runaway on the map, thousands of steps in", "-0.05", "30000", TEngine::Map, true},
      {"quality 0 on the equation", "0", "1000", TEngine::Ode, true},
      {"a completed run", "2", "20000", TEngine::Map, false},
  };
  for (const TCase& c : cases) {
    TFieldTexts texts = DefaultFieldTexts();
    for (const auto& [field, text] : {std::pair{TParameterField::QualityFactor, c.Quality},
                                      std::pair{TParameterField::TotalSteps, c.Steps},
                                      std::pair{TParameterField::SkippedSteps, std::string("0")}})
      texts[static_cast<std::size_t>(field)] = text;
    const TValueResult sent = RunValue(texts, {.Measure = true, .Engine = {.Engine = c.Engine}});
    // Checked before sending: a case that did not fault as planned would only compare empty fault
    // texts below.
    ASSERT_EQ(sent.Fault.empty(), !c.Faults) << c.Name;
    // A negative step stands for "no fault".
    EXPECT_EQ(sent.FaultStep >= 0, c.Faults) << c.Name;

    TLoopTransport transport;
    ASSERT_TRUE(SendValueResult(transport, sent, {})) << c.Name;
    const std::optional<TValueResult> got = ReceiveValueResult(transport, 1, {});
    ASSERT_TRUE(got) << c.Name;
    // Leftover bytes would be read as the start of the next message on the same stream.
    EXPECT_TRUE(transport.AllRead()) << c.Name;
    EXPECT_EQ(got->Fault, sent.Fault) << c.Name;
    EXPECT_EQ(got->FaultStep, sent.FaultStep) << c.Name;
    const std::vector<TSectionStep> sentRows = RowsOf(sent), gotRows = RowsOf(*got);
    ASSERT_EQ(gotRows.size(), sentRows.size()) << c.Name;
    // memcmp wants real pointers, which an empty vector need not hold.
    if (!sentRows.empty()) {
      // Comparing bytes tells -0.0 from 0.0 and lets a NaN match its own copy, which == would not.
      EXPECT_EQ(
          std::memcmp(gotRows.data(), sentRows.data(), sentRows.size() * sizeof(TSectionStep)), 0)
          << c.Name;
    }
    ASSERT_TRUE(sent.Measures && got->Measures) << c.Name;
    EXPECT_EQ(std::memcmp(&*got->Measures, &*sent.Measures, sizeof(TRunMeasures)), 0) << c.Name;
  }
}

}  // namespace
}  // namespace swaylab
