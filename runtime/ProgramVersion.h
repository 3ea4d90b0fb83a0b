/// \brief The program's version, as its package and its records name it.
#pragma once

namespace swaylab {

/// "1.2"
const char* ProgramVersion();

}  // namespace swaylab
