/// \brief The program's version, as its package and its records name it, and the commit it
/// was built from.
#pragma once

namespace swaylab {

/// "1.2"
const char* ProgramVersion();

/// The git commit of the sources, 40 hex digits, or "unknown" for sources without git (a
/// source package, a tarball). Written at build time into a small generated source
/// (cmake/WriteCommit.cmake), rewritten only when the commit changes.
const char* ProgramCommit();

}  // namespace swaylab
