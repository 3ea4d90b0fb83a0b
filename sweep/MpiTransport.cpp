/*
 * Carries sweep results between MPI processes, from a sending rank to rank 0. A result travels as
 * its two sizes, then the fault text, then the rows as raw bytes. The receiver reads in that same
 * order, since every message has the same tag and only the order tells them apart. Long buffers
 * are cut into pieces, and each piece is finished before the next starts.
 */
#include "MpiTransport.h"

#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace swaylab {
namespace {

constexpr int kResultTag = 1;
// Both sides must cut alike: 2.5 GiB travels as pieces of 1, 1 and 0.5 GiB. An empty buffer sends
// no message and expects none.
constexpr std::size_t kLargestMessage = std::size_t{1} << 30;

/// Waits for a transfer while sleeping between looks: MPI's own blocking calls spin a core,
/// and this process's worker threads need every core for the values.
void WaitSleeping(MPI_Request& request) {
  for (;;) {
    int done = 0;
    // Each look also lets MPI move the transfer on; once done, it releases the request.
    MPI_Test(&request, &done, MPI_STATUS_IGNORE);
    if (done) return;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
}

/// Sends or receives a buffer in pieces small enough for an int count.
void SendBytes(const void* data, std::size_t size, int to) {
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t sent = 0; sent < size; sent += kLargestMessage) {
    const std::size_t piece = std::min(kLargestMessage, size - sent);
    MPI_Request request;
    MPI_Isend(bytes + sent, static_cast<int>(piece), MPI_BYTE, to, kResultTag, MPI_COMM_WORLD,
              &request);
    WaitSleeping(request);
  }
}

void ReceiveBytes(void* data, std::size_t size, int from) {
  auto* bytes = static_cast<char*>(data);
  for (std::size_t received = 0; received < size; received += kLargestMessage) {
    const std::size_t piece = std::min(kLargestMessage, size - received);
    MPI_Request request;
    MPI_Irecv(bytes + received, static_cast<int>(piece), MPI_BYTE, from, kResultTag, MPI_COMM_WORLD,
              &request);
    WaitSleeping(request);
  }
}

}  // namespace

TMpiTransport::TMpiTransport(int& argc, char**& argv) {
  int provided = 0;
  // Funneled means that only the thread that initialised MPI may call it, so sends and receives
  // belong on that thread.
  MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

TMpiTransport::~TMpiTransport() { MPI_Finalize(); }

void TMpiTransport::Send(const TValueResult& result) {
  const std::uint64_t sizes[2] = {result.Fault.size(), result.Rows.size()};
  SendBytes(sizes, sizeof sizes, 0);
  SendBytes(result.Fault.data(), result.Fault.size(), 0);
  // Copying the steps as bytes needs the same struct layout in both processes.
  SendBytes(result.Rows.data(), result.Rows.size() * sizeof(TSectionStep), 0);
}

TValueResult TMpiTransport::Receive(int from) {
  std::uint64_t sizes[2];
  ReceiveBytes(sizes, sizeof sizes, from);
  TValueResult result;
  // The sizes come first so that the buffers have their full length before bytes are written into
  // them.
  result.Fault.resize(sizes[0]);
  ReceiveBytes(result.Fault.data(), result.Fault.size(), from);
  result.Rows.resize(sizes[1]);
  ReceiveBytes(result.Rows.data(), result.Rows.size() * sizeof(TSectionStep), from);
  return result;
}

}  // namespace swaylab
