#include "MpiTransport.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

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
bool SendPieces(const void* data, std::size_t size, int to, std::stop_token interrupt) {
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

bool ReceivePieces(void* data, std::size_t size, int from, std::stop_token interrupt,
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

std::optional<int> TMpiTransport::PollStoppedPeer() {
  if (rank_ == 0 && !stoppedPeer_) stoppedPeer_ = TakeStopAnnouncement();
  return stoppedPeer_;
}

bool TMpiTransport::SendBytes(const void* data, std::size_t size, std::stop_token interrupt) {
  return SendPieces(data, size, 0, interrupt);
}

bool TMpiTransport::ReceiveBytes(void* data, std::size_t size, int from,
                                 std::stop_token interrupt) {
  return ReceivePieces(data, size, from, interrupt, stoppedPeer_);
}

}  // namespace swaylab
