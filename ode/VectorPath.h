/// \brief The processor's vector instructions that the equation's lanes use: every path gives
/// the same bits, so the choice changes only the speed.
#pragma once
#include <optional>
#include <string_view>

namespace swaylab {

enum class TVectorPath {
  Scalar,  // one lane at a time, std::fma and SLEEF's scalar sine
  Avx2,    // four lanes per vector
  Avx512,  // eight lanes per vector
};

/// "scalar", "avx2" or "avx512".
std::string_view VectorPathName(TVectorPath path);
std::optional<TVectorPath> VectorPathNamed(std::string_view name);

/// Whether this processor runs the path (the scalar path needs FMA, as every path does).
bool ProcessorRuns(TVectorPath path);

/// The path the equation's lanes take: the one forced by ForceVectorPath, else the one named by
/// the environment variable SWAYLAB_ODE_PATH (for tests of the tools), else the widest that the
/// processor runs. A forced or named path that the processor cannot run falls back to the
/// widest it can.
TVectorPath ActiveVectorPath();

/// Forces a path for this process (tests compare the paths); nothing gives the choice back.
void ForceVectorPath(std::optional<TVectorPath> path);

}  // namespace swaylab
