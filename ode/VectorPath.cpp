/*
 * Picks the vector path for the lanes by asking the processor, with a forced choice taking
 * precedence over the environment variable and both over the widest path. The forced choice is a
 * process-wide atomic, read afresh on each call of ActiveVectorPath.
 */
#include "VectorPath.h"

#include <atomic>
#include <cstdlib>

namespace swaylab {

namespace {
// -1 when not forced, else the forced path.
std::atomic<int> forcedPath{-1};

TVectorPath WidestPath() {
  if (ProcessorRuns(TVectorPath::Avx512)) return TVectorPath::Avx512;
  if (ProcessorRuns(TVectorPath::Avx2)) return TVectorPath::Avx2;
  return TVectorPath::Scalar;
}
}  // namespace

std::string_view VectorPathName(TVectorPath path) {
  switch (path) {
    case TVectorPath::Scalar:
      return "scalar";
    case TVectorPath::Avx2:
      return "avx2";
    case TVectorPath::Avx512:
      return "avx512";
  }
  return "scalar";
}

std::optional<TVectorPath> VectorPathNamed(std::string_view name) {
  for (TVectorPath path : {TVectorPath::Scalar, TVectorPath::Avx2, TVectorPath::Avx512})
    if (name == VectorPathName(path)) return path;
  return std::nullopt;
}

bool ProcessorRuns(TVectorPath path) {
  __builtin_cpu_init();
  switch (path) {
    case TVectorPath::Scalar:
      return __builtin_cpu_supports("fma");
    case TVectorPath::Avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case TVectorPath::Avx512:
      return __builtin_cpu_supports("avx512f");
  }
  return false;
}

TVectorPath ActiveVectorPath() {
  std::optional<TVectorPath> wanted;
  if (const int forced = forcedPath.load(std::memory_order_relaxed); forced >= 0)
    wanted = static_cast<TVectorPath>(forced);
  else if (const char* named = std::getenv("SWAYLAB_ODE_PATH"); named != nullptr)
    wanted = VectorPathNamed(named);
  // A name that matches no path leaves wanted empty, and so falls to the widest path like one the
  // processor cannot run.
  if (wanted && ProcessorRuns(*wanted)) return *wanted;
  return WidestPath();
}

void ForceVectorPath(std::optional<TVectorPath> path) {
  // Passing no value stores -1, which brings back the choice by environment variable or processor.
  forcedPath.store(path ? static_cast<int>(*path) : -1, std::memory_order_relaxed);
}

}  // namespace swaylab
