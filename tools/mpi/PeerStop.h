/// \brief The first process and a peer stopped alone: its own work ends at the peer's word, and
/// it tells the stop.
#pragma once

#include <optional>
#include <stop_token>

#include "ProcessTransport.h"

namespace swaylab {

/// What stops the first process's own work: its interruption, or a peer's stop that Poll()
/// finds announced. Without it, a peer stopped alone would be seen only once the first process
/// ended its own work, which may take minutes, and then waited for the peer's next bytes.
class TOwnWorkStop {
 public:
  TOwnWorkStop(TProcessTransport& transport, std::stop_token interrupt);
  std::stop_token Token() const { return source_.get_token(); }
  /// Looks for a peer's announced stop, and stops the work when one came. Call it now and then
  /// while the work runs, on the thread that moves the bytes.
  void Poll();

 private:
  struct TForward {
    std::stop_source* Source;
    void operator()() const { Source->request_stop(); }
  };
  TProcessTransport& transport_;
  std::stop_source source_;
  std::stop_callback<TForward> interrupted_;
};

/// The first process, when its peers' work has stopped coming: the peer that announced a stop of
/// its own, unless this process was stopped too (`interrupt`). mpirun signals every process, and
/// a peer's word may come first by a moment: it waits up to half a second for its own signal.
std::optional<int> PeerStoppedAlone(const TProcessTransport& transport, std::stop_token interrupt);

}  // namespace swaylab
