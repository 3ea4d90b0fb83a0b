/// \brief The tools' MPI support as a module of their own, loaded only under an MPI launcher.
///
/// The tools themselves link no MPI library, so that a desktop without OpenMPI runs them; the
/// module (package swaylab-mpi) links OpenMPI and makes the transport. It uses nothing of the
/// programs: it moves bytes, and each tool says what they hold.
#pragma once

#include <memory>

#include "ProcessTransport.h"

namespace swaylab {

/// The module's one entry point, with C linkage: starts MPI and returns a new transport.
extern "C" TProcessTransport* SwaylabMpiTransport(int* argc, char*** argv);
inline constexpr const char* kMpiModuleEntry = "SwaylabMpiTransport";
inline constexpr const char* kMpiModuleFile = "swaylab-mpi.so";

/// Loads the module from beside the program (a build tree) or from the library folder of an
/// installation, and starts MPI through it. Throws std::runtime_error that says what is
/// missing when the module cannot be loaded; `program` names the tool in that message.
std::unique_ptr<TProcessTransport> LoadMpiTransport(int& argc, char**& argv,
                                                    const std::string& program);

/// The transport of this process: through the MPI module when an MPI launcher started it
/// (throws as LoadMpiTransport does), and alone otherwise. Call before any thread starts.
std::unique_ptr<TProcessTransport> StartProcessTransport(int& argc, char**& argv,
                                                         const std::string& program);

}  // namespace swaylab
