/// \brief swaylab-sweep with a second axis: the plane's points over the threads and processes,
/// and its measures, picture and record.
#pragma once

#include <cstdio>

#include "PlaneFiles.h"
#include "SweepOptions.h"
#include "sweep/PlaneSettings.h"
#include "tools/mpi/ProcessTransport.h"

namespace swaylab {

/// Runs every point of the plane, checked and with its files opened on the first process, and
/// writes them; the other processes run their share and send it. Returns the exit status.
int RunPlane(const TSweepOptions& options, const TCheckedPlane& plane, TPlaneFiles& files,
             std::FILE* err, TProcessTransport& transport);

}  // namespace swaylab
