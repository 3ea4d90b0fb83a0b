/// \brief The body of every path's kernel, on a path's vector operations (Ops). Included only by
/// the kernels' sources, each compiled for its own instructions; everything here is a template
/// of Ops, so no path's code can stand in for another's.
#pragma once
#include <cstddef>

#include "LaneKernel.h"

namespace swaylab::lanes {

/// f(θ, ω, c)'s second half: g c + (−ω/q − sin θ), two fused multiply-adds.
template <class Ops>
[[gnu::always_inline]] inline typename Ops::V Acceleration(typename Ops::V theta,
                                                           typename Ops::V omega,
                                                           typename Ops::V inverseQuality,
                                                           typename Ops::V amplitude,
                                                           typename Ops::V drive) {
  return Ops::Fma(amplitude, drive, Ops::Fnma(omega, inverseQuality, Ops::Neg(Ops::Sin(theta))));
}

/// The tangent's second half at a stage: −(cos θ δθ + δω/q).
template <class Ops>
[[gnu::always_inline]] inline typename Ops::V TangentAcceleration(typename Ops::V cosine,
                                                                  typename Ops::V deltaTheta,
                                                                  typename Ops::V deltaOmega,
                                                                  typename Ops::V inverseQuality) {
  return Ops::Neg(Ops::Fma(cosine, deltaTheta, Ops::Mul(deltaOmega, inverseQuality)));
}

/// y + h/6 ((k1 + k4) + 2 (k2 + k3)).
template <class Ops>
[[gnu::always_inline]] inline typename Ops::V Combine(typename Ops::V y, typename Ops::V sixth,
                                                      typename Ops::V k1, typename Ops::V k2,
                                                      typename Ops::V k3, typename Ops::V k4) {
  return Ops::Fma(sixth, Ops::Fma(Ops::Set(2.0), Ops::Add(k2, k3), Ops::Add(k1, k4)), y);
}

/// One tangent vector (δθ, δω) through the four stages, with the stages' cosines.
template <class Ops>
[[gnu::always_inline]] inline void StepTangent(typename Ops::V& a, typename Ops::V& b,
                                               const typename Ops::V (&cosines)[4],
                                               typename Ops::V iq, typename Ops::V h,
                                               typename Ops::V half, typename Ops::V sixth) {
  using V = typename Ops::V;
  const V ka1 = b, kb1 = TangentAcceleration<Ops>(cosines[0], a, b, iq);
  const V a2 = Ops::Fma(half, ka1, a), b2 = Ops::Fma(half, kb1, b);
  const V ka2 = b2, kb2 = TangentAcceleration<Ops>(cosines[1], a2, b2, iq);
  const V a3 = Ops::Fma(half, ka2, a), b3 = Ops::Fma(half, kb2, b);
  const V ka3 = b3, kb3 = TangentAcceleration<Ops>(cosines[2], a3, b3, iq);
  const V a4 = Ops::Fma(h, ka3, a), b4 = Ops::Fma(h, kb3, b);
  const V ka4 = b4, kb4 = TangentAcceleration<Ops>(cosines[3], a4, b4, iq);
  a = Combine<Ops>(a, sixth, ka1, ka2, ka3, ka4);
  b = Combine<Ops>(b, sixth, kb1, kb2, kb3, kb4);
}

/// kVectorsInFlight vectors of lanes, from `first`, through every step; their state stays in
/// registers (or the stack) from the first step to the last.
template <class Ops, bool kTangents>
[[gnu::always_inline]] inline void AdvanceGroup(const TLaneBlock& lanes, const TDriveSteps& drive,
                                                std::size_t first) {
  using V = typename Ops::V;
  constexpr int kIn = kVectorsInFlight;
  constexpr std::size_t kWidth = Ops::kWidth;
  const V h = Ops::Set(drive.Step), half = Ops::Set(0.5 * drive.Step),
          sixth = Ops::Set(drive.Step / 6.0);
  const V twoPiHi = Ops::Set(kTwoPiHi), twoPiLo = Ops::Set(kTwoPiLo),
          inverseTwoPi = Ops::Set(kInverseTwoPi);
  V theta[kIn], turns[kIn], omega[kIn], iq[kIn], g[kIn], tangent[4][kIn];
  for (int u = 0; u < kIn; ++u) {
    const std::size_t at = first + u * kWidth;
    theta[u] = Ops::Load(lanes.Theta + at);
    turns[u] = Ops::Load(lanes.Turns + at);
    omega[u] = Ops::Load(lanes.Omega + at);
    iq[u] = Ops::Load(lanes.InverseQuality + at);
    g[u] = Ops::Load(lanes.Amplitude + at);
    if constexpr (kTangents)
      for (int t = 0; t < 4; ++t) tangent[t][u] = Ops::Load(lanes.Tangent[t] + at);
  }
  for (int i = 0; i < drive.Count; ++i) {
    const V start = Ops::Set(drive.Start[i]), middle = Ops::Set(drive.Middle[i]),
            end = Ops::Set(drive.End[i]);
    V k1w[kIn], k2t[kIn], k2w[kIn], k3t[kIn], k3w[kIn], k4t[kIn], k4w[kIn];
    V stage[4][kIn];  // the stages' angles, for the tangents' cosines
    for (int u = 0; u < kIn; ++u) {
      stage[0][u] = theta[u];
      k1w[u] = Acceleration<Ops>(theta[u], omega[u], iq[u], g[u], start);
    }
    for (int u = 0; u < kIn; ++u) {
      const V t2 = Ops::Fma(half, omega[u], theta[u]);
      k2t[u] = Ops::Fma(half, k1w[u], omega[u]);
      stage[1][u] = t2;
      k2w[u] = Acceleration<Ops>(t2, k2t[u], iq[u], g[u], middle);
    }
    for (int u = 0; u < kIn; ++u) {
      const V t3 = Ops::Fma(half, k2t[u], theta[u]);
      k3t[u] = Ops::Fma(half, k2w[u], omega[u]);
      stage[2][u] = t3;
      k3w[u] = Acceleration<Ops>(t3, k3t[u], iq[u], g[u], middle);
    }
    for (int u = 0; u < kIn; ++u) {
      const V t4 = Ops::Fma(h, k3t[u], theta[u]);
      k4t[u] = Ops::Fma(h, k3w[u], omega[u]);
      stage[3][u] = t4;
      k4w[u] = Acceleration<Ops>(t4, k4t[u], iq[u], g[u], end);
    }
    if constexpr (kTangents) {
      for (int u = 0; u < kIn; ++u) {
        const V cosines[4] = {Ops::Cos(stage[0][u]), Ops::Cos(stage[1][u]), Ops::Cos(stage[2][u]),
                              Ops::Cos(stage[3][u])};
        StepTangent<Ops>(tangent[0][u], tangent[1][u], cosines, iq[u], h, half, sixth);
        StepTangent<Ops>(tangent[2][u], tangent[3][u], cosines, iq[u], h, half, sixth);
      }
    }
    for (int u = 0; u < kIn; ++u) {
      const V k1t = omega[u];
      const V angle = Combine<Ops>(theta[u], sixth, k1t, k2t[u], k3t[u], k4t[u]);
      omega[u] = Combine<Ops>(omega[u], sixth, k1w[u], k2w[u], k3w[u], k4w[u]);
      // Whole turns out: exact while none is taken (k = 0 leaves the angle's bits as they are).
      const V k = Ops::Nearest(Ops::Mul(angle, inverseTwoPi));
      theta[u] = Ops::Fnma(k, twoPiLo, Ops::Fnma(k, twoPiHi, angle));
      turns[u] = Ops::Add(turns[u], k);
    }
  }
  for (int u = 0; u < kIn; ++u) {
    const std::size_t at = first + u * kWidth;
    Ops::Store(lanes.Theta + at, theta[u]);
    Ops::Store(lanes.Turns + at, turns[u]);
    Ops::Store(lanes.Omega + at, omega[u]);
    if constexpr (kTangents)
      for (int t = 0; t < 4; ++t) Ops::Store(lanes.Tangent[t] + at, tangent[t][u]);
  }
}

template <class Ops>
void Advance(const TLaneBlock& lanes, const TDriveSteps& drive) {
  constexpr std::size_t kGroup = kVectorsInFlight * Ops::kWidth;
  const bool tangents = lanes.Tangent[0] != nullptr;
  for (std::size_t first = 0; first < lanes.Count; first += kGroup) {
    if (tangents)
      AdvanceGroup<Ops, true>(lanes, drive, first);
    else
      AdvanceGroup<Ops, false>(lanes, drive, first);
  }
}

}  // namespace swaylab::lanes
