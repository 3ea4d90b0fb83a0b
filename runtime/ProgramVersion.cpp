/*
 * Hands out the version text that the SWAYLAB_VERSION macro supplies at compile time.
 */
#include "ProgramVersion.h"

namespace swaylab {

const char* ProgramVersion() { return SWAYLAB_VERSION; }

}  // namespace swaylab
