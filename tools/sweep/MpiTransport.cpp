#include "MpiTransport.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <vector>

namespace swaylab {
namespace {

constexpr int kResultTag = 1;
constexpr int kStopTag = 2;  // a rank that stopped early: its rank
constexpr std::size_t kLargestMessage = std::size_t{1} << 30;

/// The rank of a process that announced its early stop, taking its message; nothing if none.
std::optional<int> TakeStopAnnouncement() {
  int waiting = 0;
  MPI_Status status;
  MPI_Iprobe(MPI_ANY_SOURCE, kStopTag, MPI_COMM_WORLD, &waiting, &status);
  if (!waiting) return std::nullopt;
  int rank = 0;
  MPI_Recv(&rank, 1, MPI_INT, status.MPI_SOURCE, kStopTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
  return rank;
}

/// Waits for a transfer while sleeping between looks: MPI's own blocking calls spin a core,
/// and this process's worker threads need every core for the values. An interruption, or a
/// peer's stop when `stoppedPeer` is given, cancels the transfer; false then.
bool WaitSleeping(MPI_Request& request, std::stop_token interrupt,
                  std::optional<int>* stoppedPeer = nullptr) {
  for (;;) {
    int done = 0;
    MPI_Test(&request, &done, MPI_STATUS_IGNORE);
    if (done) return true;
    if (stoppedPeer != nullptr && !*stoppedPeer) *stoppedPeer = TakeStopAnnouncement();
    if (interrupt.stop_requested() || (stoppedPeer != nullptr && *stoppedPeer)) {
      MPI_Cancel(&request);
      MPI_Request_free(&request);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

/// Sends or receives a buffer in pieces small enough for an int count.
bool SendBytes(const void* data, std::size_t size, int to, std::stop_token interrupt) {
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t sent = 0; sent < size; sent += kLargestMessage) {
    const std::size_t piece = std::min(kLargestMessage, size - sent);
    MPI_Request request;
    MPI_Isend(bytes + sent, static_cast<int>(piece), MPI_BYTE, to, kResultTag, MPI_COMM_WORLD,
              &request);
    if (!WaitSleeping(request, interrupt)) return false;
  }
  return true;
}

bool ReceiveBytes(void* data, std::size_t size, int from, std::stop_token interrupt,
                  std::optional<int>& stoppedPeer) {
  auto* bytes = static_cast<char*>(data);
  for (std::size_t received = 0; received < size; received += kLargestMessage) {
    const std::size_t piece = std::min(kLargestMessage, size - received);
    MPI_Request request;
    MPI_Irecv(bytes + received, static_cast<int>(piece), MPI_BYTE, from, kResultTag, MPI_COMM_WORLD,
              &request);
    if (!WaitSleeping(request, interrupt, &stoppedPeer)) return false;
  }
  return true;
}

static_assert(std::is_trivially_copyable_v<TRunMeasures>, "the measures travel as their bytes");

/// Rows travel in pieces of this many.
constexpr std::size_t kRowsPerPiece = std::size_t{1} << 16;

}  // namespace

TMpiTransport::TMpiTransport(int& argc, char**& argv) {
  int provided = 0;
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

TMpiTransport::~TMpiTransport() { MPI_Finalize(); }

bool TMpiTransport::AllAgree(std::uint64_t value) {
  std::uint64_t lowest = 0, highest = 0;
  MPI_Allreduce(&value, &lowest, 1, MPI_UINT64_T, MPI_MIN, MPI_COMM_WORLD);
  MPI_Allreduce(&value, &highest, 1, MPI_UINT64_T, MPI_MAX, MPI_COMM_WORLD);
  return lowest == highest;
}

std::optional<TRefusal> TMpiTransport::Agree(std::optional<TRefusal> own) {
  const int mine = own ? rank_ : size_;
  int first = size_;
  MPI_Allreduce(&mine, &first, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
  if (first == size_) return std::nullopt;
  // The first refusal travels from its process to every other.
  TRefusal refusal = rank_ == first ? *own : TRefusal{};
  refusal.Rank = first;
  int header[2] = {refusal.Status, static_cast<int>(refusal.Message.size())};
  MPI_Bcast(header, 2, MPI_INT, first, MPI_COMM_WORLD);
  refusal.Status = header[0];
  refusal.Message.resize(static_cast<std::size_t>(header[1]));
  MPI_Bcast(refusal.Message.data(), header[1], MPI_CHAR, first, MPI_COMM_WORLD);
  return refusal;
}

void TMpiTransport::EndJob(int status) { MPI_Abort(MPI_COMM_WORLD, status); }

void TMpiTransport::AnnounceStop() {
  // One int: sent at once, whether or not rank 0 ever takes it.
  MPI_Send(&rank_, 1, MPI_INT, 0, kStopTag, MPI_COMM_WORLD);
}

bool TMpiTransport::Send(const TValueResult& result, std::stop_token interrupt) {
  // A row that could not be kept is the value's fault, told with the rows before it.
  const std::string fault = result.Rows.Error().empty()
                                ? result.Fault
                                : "the value's rows could not be kept: " + result.Rows.Error();
  const std::uint64_t sizes[3] = {fault.size(), result.Rows.Size(), result.Measures ? 1u : 0u};
  if (!SendBytes(sizes, sizeof sizes, 0, interrupt) ||
      !SendBytes(fault.data(), fault.size(), 0, interrupt))
    return false;
  // The measures as their bytes: every process is the same program on the same kind of machine.
  if (result.Measures && !SendBytes(&*result.Measures, sizeof(TRunMeasures), 0, interrupt))
    return false;
  std::vector<TSectionStep> piece;
  piece.reserve(kRowsPerPiece);
  bool sent = true;
  const auto sendPiece = [&] {
    sent = SendBytes(piece.data(), piece.size() * sizeof(TSectionStep), 0, interrupt);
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
    if (!SendBytes(piece.data(), sizeof(TSectionStep), 0, interrupt)) return false;
  return true;
}

std::optional<TValueResult> TMpiTransport::Receive(int from, std::stop_token interrupt) {
  std::uint64_t sizes[3];
  if (!ReceiveBytes(sizes, sizeof sizes, from, interrupt, stoppedPeer_)) return std::nullopt;
  TValueResult result;
  result.Fault.resize(sizes[0]);
  if (!ReceiveBytes(result.Fault.data(), result.Fault.size(), from, interrupt, stoppedPeer_))
    return std::nullopt;
  if (sizes[2] != 0 && !ReceiveBytes(&result.Measures.emplace(), sizeof(TRunMeasures), from,
                                     interrupt, stoppedPeer_))
    return std::nullopt;
  std::vector<TSectionStep> piece;
  for (std::uint64_t received = 0; received < sizes[1]; received += piece.size()) {
    piece.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(kRowsPerPiece, sizes[1] - received)));
    if (!ReceiveBytes(piece.data(), piece.size() * sizeof(TSectionStep), from, interrupt,
                      stoppedPeer_))
      return std::nullopt;
    for (const TSectionStep& step : piece) result.Rows.Add(step);
  }
  return result;
}

}  // namespace swaylab
