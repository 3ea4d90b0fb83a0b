/// \brief One classical Runge-Kutta step after another for many pendulums at once, in lanes of
/// the processor's vectors: the same operations in the same order in every lane and on every
/// path, so that a lane's bits never depend on the path, the width or its neighbours.
#pragma once
#include <cstddef>

#include "VectorPath.h"

namespace swaylab {

/// The lanes' state and parameters, one array per quantity (Count entries each, a multiple of
/// LaneMultiple). The tangent vectors (u, v) of the measures ride along when Tangent[0] is not
/// null: u_theta, u_omega, v_theta, v_omega.
struct TLaneBlock {
  /// θ = Theta + 2π Turns: the angle is kept within a half turn of 0 after every step (so the
  /// sine always takes its short path, and the angle keeps its precision however far the
  /// pendulum turns), and the whole turns are counted apart.
  double* Theta = nullptr;
  double* Turns = nullptr;
  double* Omega = nullptr;
  const double* InverseQuality = nullptr;  // 1 / q
  const double* Amplitude = nullptr;       // g, the drive's amplitude
  double* Tangent[4] = {nullptr, nullptr, nullptr, nullptr};
  std::size_t Count = 0;
};

/// The drive's cosines at the start, middle and end of each of Count steps of size Step.
struct TDriveSteps {
  const double* Start = nullptr;
  const double* Middle = nullptr;
  const double* End = nullptr;
  double Step = 0;
  int Count = 0;
};

/// Advances every lane by drive.Count steps of θ'' = −θ'/q − sin θ + g cos(drive):
///   k1 = f(y, start), k2 = f(y + h/2 k1, middle), k3 = f(y + h/2 k2, middle),
///   k4 = f(y + h k3, end), y += h/6 ((k1 + k4) + 2 (k2 + k3)),
/// with f(θ, ω, c) = (ω, g c + (−ω/q − sin θ)) formed by fused multiply-adds at fixed places and
/// SLEEF's deterministic sine (and cosine, for the tangents: δθ'' = −δθ'/q − cos θ δθ); then
/// k = nearest(θ / 2π), θ −= k 2π in two parts, Turns += k.
using TLaneKernel = void (*)(const TLaneBlock& lanes, const TDriveSteps& drive);

/// The kernel of a path; the processor must run it (ProcessorRuns).
TLaneKernel LaneKernelOf(TVectorPath path);
/// The lanes that the path's kernel advances together: TLaneBlock::Count is a multiple of it.
std::size_t LaneMultiple(TVectorPath path);

// Each path's kernel, compiled for its instructions.
void AdvanceLanesScalar(const TLaneBlock& lanes, const TDriveSteps& drive);
void AdvanceLanesAvx2(const TLaneBlock& lanes, const TDriveSteps& drive);
void AdvanceLanesAvx512(const TLaneBlock& lanes, const TDriveSteps& drive);

/// 2π in two parts, hi + lo, and 1 / 2π: the angle's reduction after every step.
inline constexpr double kTwoPiHi = 6.283185307179586232;
inline constexpr double kTwoPiLo = 2.4492935982947064e-16;
inline constexpr double kInverseTwoPi = 0.15915494309189535;

/// The angle of a lane: its reduced angle and turns put together, rounded once.
double UnwrappedAngle(double theta, double turns);

/// Vectors in flight per loop: their sines are independent, so the core overlaps them.
inline constexpr int kVectorsInFlight = 4;

}  // namespace swaylab
