/// \brief Sets the floating-point unit to the state the whole program computes in.
#pragma once

namespace swaylab {

/// x87: 64-bit significand, round to nearest; SSE: round to nearest. All exceptions stay masked:
/// faults are detected by the checked helpers and thrown as exceptions.
void InitFloatEnvironment();

}  // namespace swaylab
