#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "MpiLauncher.h"
#include "MpiModule.h"

namespace swaylab {
namespace {

/// The folder of this program's file.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::unique_ptr<TProcessTransport> LoadMpiTransport(int& argc, char**& argv,
                                                    const std::string& program) {
  const std::filesystem::path folder = ProgramFolder();
  std::string reasons;
  // Beside the program (a build tree), then in the installation's library folder.
  for (const auto& candidate :
       {folder / kMpiModuleFile, folder / SWAYLAB_MPI_MODULE_FOLDER / kMpiModuleFile}) {
    const std::string path = candidate.lexically_normal().string();
    if (!std::filesystem::exists(candidate)) {
      reasons += "\n  " + path + ": not installed";
      continue;
    }
    // Global, so that the MPI library's own plugins find its symbols. Never closed: the
    // transport's code lives in the module until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (module == nullptr) {
      reasons += "\n  " + std::string(dlerror());
      continue;
    }
    const auto entry =
        reinterpret_cast<decltype(&SwaylabMpiTransport)>(dlsym(module, kMpiModuleEntry));
    if (entry == nullptr) {
      reasons += "\n  " + path + ": " + dlerror();
      continue;
    }
    return std::unique_ptr<TProcessTransport>(entry(&argc, &argv));
  }
  throw std::runtime_error(
      "started by an MPI launcher, but the MPI support cannot be loaded (install the package "
      "swaylab-mpi, or start " +
      program + " without mpirun):" + reasons);
}

std::unique_ptr<TProcessTransport> StartProcessTransport(int& argc, char**& argv,
                                                         const std::string& program) {
  // Without the module every process would write everything: refused (LoadMpiTransport throws).
  if (StartedByMpiLauncher()) return LoadMpiTransport(argc, argv, program);
  return std::make_unique<TProcessTransport>();
}

}  // namespace swaylab
