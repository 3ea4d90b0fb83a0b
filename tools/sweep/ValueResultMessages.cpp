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
  // A row that could not be kept is the value's fault, told with the rows before it and no step.
  const bool rowsKept = result.Rows.Error().empty();
  const std::string fault =
      rowsKept ? result.Fault : "the value's rows could not be kept: " + result.Rows.Error();
  const std::int64_t faultStep = rowsKept ? result.FaultStep : -1;
  const std::uint64_t header[4] = {fault.size(), result.Rows.Size(), result.Measures ? 1u : 0u,
                                   static_cast<std::uint64_t>(faultStep)};
  if (!transport.SendBytes(header, sizeof header, interrupt) ||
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
  for (; count < header[1]; ++count)
    if (!transport.SendBytes(piece.data(), sizeof(TSectionStep), interrupt)) return false;
  return true;
}

std::optional<TValueResult> ReceiveValueResult(TProcessTransport& transport, int from,
                                               std::stop_token interrupt) {
  std::uint64_t header[4];  // the fault's size, the rows, whether measures come, the step
  if (!transport.ReceiveBytes(header, sizeof header, from, interrupt)) return std::nullopt;
  TValueResult result;
  result.FaultStep = static_cast<std::int64_t>(header[3]);
  result.Fault.resize(header[0]);
  if (!transport.ReceiveBytes(result.Fault.data(), result.Fault.size(), from, interrupt))
    return std::nullopt;
  if (header[2] != 0 &&
      !transport.ReceiveBytes(&result.Measures.emplace(), sizeof(TRunMeasures), from, interrupt))
    return std::nullopt;
  std::vector<TSectionStep> piece;
  for (std::uint64_t received = 0; received < header[1]; received += piece.size()) {
    piece.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(kRowsPerPiece, header[1] - received)));
    if (!transport.ReceiveBytes(piece.data(), piece.size() * sizeof(TSectionStep), from, interrupt))
      return std::nullopt;
    for (const TSectionStep& step : piece) result.Rows.Add(step);
  }
  return result;
}

}  // namespace swaylab
