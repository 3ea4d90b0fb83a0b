#include "ValueResultMessages.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace swaylab {
namespace {

static_assert(std::is_trivially_copyable_v<TRunMeasures>, "the measures travel as their bytes");

/// Rows travel in pieces of this many.
constexpr std::size_t kRowsPerPiece = std::size_t{1} << 16;

}  // namespace

bool SendValueResult(TProcessTransport& transport, const TValueResult& result,
                     std::stop_token interrupt) {
  // A row that could not be kept is the value's fault, told with the rows before it.
  const std::string fault = result.Rows.Error().empty()
                                ? result.Fault
                                : "the value's rows could not be kept: " + result.Rows.Error();
  const std::uint64_t sizes[3] = {fault.size(), result.Rows.Size(), result.Measures ? 1u : 0u};
  if (!transport.SendBytes(sizes, sizeof sizes, interrupt) ||
      !transport.SendBytes(fault.data(), fault.size(), interrupt))
    return false;
  // The measures as their bytes: every process is the same program on the same kind of machine.
  if (result.Measures && !transport.SendBytes(&*result.Measures, sizeof(TRunMeasures), interrupt))
    return false;
  std::vector<TSectionStep> piece;
  piece.reserve(kRowsPerPiece);
  bool sent = true;
  const auto sendPiece = [&] {
    sent = transport.SendBytes(piece.data(), piece.size() * sizeof(TSectionStep), interrupt);
    piece.clear();
    return sent;
  };
  std::uint64_t count = 0;
  result.Rows.ForEachRow([&](const TSectionStep& step) {
    piece.push_back(step);
    ++count;
    return piece.size() < kRowsPerPiece || sendPiece();
  });
  if (!sent) return false;
  if (!piece.empty() && !sendPiece()) return false;
  // Rows that could not be read back: send blank rows so that the counts agree.
  piece.assign(1, TSectionStep{});
  for (; count < sizes[1]; ++count)
    if (!transport.SendBytes(piece.data(), sizeof(TSectionStep), interrupt)) return false;
  return true;
}

std::optional<TValueResult> ReceiveValueResult(TProcessTransport& transport, int from,
                                               std::stop_token interrupt) {
  std::uint64_t sizes[3];
  if (!transport.ReceiveBytes(sizes, sizeof sizes, from, interrupt)) return std::nullopt;
  TValueResult result;
  result.Fault.resize(sizes[0]);
  if (!transport.ReceiveBytes(result.Fault.data(), result.Fault.size(), from, interrupt))
    return std::nullopt;
  if (sizes[2] != 0 &&
      !transport.ReceiveBytes(&result.Measures.emplace(), sizeof(TRunMeasures), from, interrupt))
    return std::nullopt;
  std::vector<TSectionStep> piece;
  for (std::uint64_t received = 0; received < sizes[1]; received += piece.size()) {
    piece.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(kRowsPerPiece, sizes[1] - received)));
    if (!transport.ReceiveBytes(piece.data(), piece.size() * sizeof(TSectionStep), from, interrupt))
      return std::nullopt;
    for (const TSectionStep& step : piece) result.Rows.Add(step);
  }
  return result;
}

}  // namespace swaylab
