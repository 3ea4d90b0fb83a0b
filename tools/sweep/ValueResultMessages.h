/// \brief A sweep value's result as the bytes that travel from a process to the first one.
#pragma once

#include <optional>
#include <stop_token>

#include "sweep/SweepValues.h"
#include "tools/mpi/ProcessTransport.h"

namespace swaylab {

/// Sends the result to rank 0 as its fault text and step, its measures' bytes (when it has them)
/// and its rows' bytes, in pieces of at most 65,536 rows; false when `interrupt` stopped the
/// transfer.
bool SendValueResult(TProcessTransport& transport, const TValueResult& result,
                     std::stop_token interrupt);

/// Rank 0: the next result of rank `from`; nothing when the transfer was stopped.
std::optional<TValueResult> ReceiveValueResult(TProcessTransport& transport, int from,
                                               std::stop_token interrupt);

}  // namespace swaylab
