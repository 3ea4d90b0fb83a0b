/// \brief The Run command: reads the parameters, integrates the pendulum and reports every
/// section step.
#pragma once

#include "RunView.h"

namespace swaylab {

/// Runs one simulation. Conversion errors and floating-point faults propagate to the caller
/// at the point where they happen; whatever was reported to the view until then stays.
void RunSimulation(TRunView& view);

}  // namespace swaylab
