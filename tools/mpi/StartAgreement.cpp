/*
 * Both functions are collective: under MPI every process must call them in the same order, or the
 * others wait; only rank 0 prints.
 */
#include "StartAgreement.h"

#include <string>

namespace swaylab {

bool SameArgumentsEverywhere(TProcessTransport& transport, int argc, const char* const* argv,
                             std::FILE* err, std::string_view tool) {
  if (transport.AllAgree(ArgumentsHash(argc, argv))) return true;
  if (transport.Rank() == 0)
    ReportError(err, tool,
                "the processes were started with different arguments; give every process the "
                "same ones");
  return false;
}

std::optional<int> RefusedStart(TProcessTransport& transport, std::optional<TRefusal> own,
                                bool ownIsUsage, std::FILE* err, const TToolDescription& tool) {
  if (own) own->Rank = transport.Rank();
  // The lowest refusing rank wins, so a process that agreed also ends, and one that refused may
  // return another's status.
  const std::optional<TRefusal> refusal = transport.Agree(std::move(own));
  if (!refusal) return std::nullopt;
  if (transport.Rank() != 0) return refusal->Status;
  // The peer's case comes first because ownIsUsage describes only rank 0's own refusal: rank 2 of
  // 4 gives "process 2 of 4 refused to start: ".
  if (refusal->Rank != 0)
    ReportError(
        err, tool.Name,
        ProcessName(refusal->Rank, transport.Size()) + " refused to start: " + refusal->Message);
  else if (ownIsUsage)
    ReportUsageError(err, tool, refusal->Message);
  else if (!refusal->Message.empty())
    ReportError(err, tool.Name, refusal->Message);
  return refusal->Status;
}

}  // namespace swaylab
