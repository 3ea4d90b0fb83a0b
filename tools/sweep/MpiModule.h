/// \brief The sweep's MPI support as a module of its own, loaded only under an MPI launcher.
///
/// swaylab-sweep itself links no MPI library, so that a desktop without OpenMPI runs it; the
/// module (package swaylab-mpi) links OpenMPI and makes the transport.
#pragma once

#include <memory>

#include "SweepTransport.h"

namespace swaylab {

/// The module's one entry point, with C linkage: starts MPI and returns a new transport.
extern "C" TSweepTransport* SwaylabSweepMpiTransport(int* argc, char*** argv);
inline constexpr const char* kMpiModuleEntry = "SwaylabSweepMpiTransport";
inline constexpr const char* kMpiModuleFile = "swaylab-sweep-mpi.so";

/// Loads the module from beside the program (a build tree) or from the library folder of an
/// installation, and starts MPI through it. Throws std::runtime_error that says what is
/// missing when the module cannot be loaded.
std::unique_ptr<TSweepTransport> LoadMpiTransport(int& argc, char**& argv);

}  // namespace swaylab
