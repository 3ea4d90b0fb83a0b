// One lane at a time: std::fma where the vector paths fuse, and SLEEF's scalar sine, whose bits
// are those of its vector sines.
#include <cmath>
// sleef.h declares the FMA build of its scalar functions only under FP_FAST_FMA, which GCC's
// <cmath> defines with -mfma and clang's does not; this file is compiled with -mfma.
#ifndef FP_FAST_FMA
#define FP_FAST_FMA 1
#endif
// clang-format off
#include <sleef.h>
// clang-format on

#include "LaneKernelBody.h"

namespace swaylab {

namespace {
struct TScalarOps {
  using V = double;
  static constexpr std::size_t kWidth = 1;
  static V Load(const double* p) { return *p; }
  static void Store(double* p, V v) { *p = v; }
  static V Set(double x) { return x; }
  static V Add(V a, V b) { return a + b; }
  static V Mul(V a, V b) { return a * b; }
  static V Neg(V a) { return -a; }
  static V Fma(V a, V b, V c) { return std::fma(a, b, c); }
  static V Fnma(V a, V b, V c) { return std::fma(-a, b, c); }
  // Round half to even, as every path does.
  static V Nearest(V a) { return std::nearbyint(a); }
  static V Sin(V a) { return Sleef_finz_sind1_u10purecfma(a); }
  static V Cos(V a) { return Sleef_finz_cosd1_u10purecfma(a); }
};
}  // namespace

void AdvanceLanesScalar(const TLaneBlock& lanes, const TDriveSteps& drive) {
  lanes::Advance<TScalarOps>(lanes, drive);
}

}  // namespace swaylab
