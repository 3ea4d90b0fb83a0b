// Four lanes per vector; compiled with -mavx2 -mfma.
#include <immintrin.h>
#include <sleef.h>

#include "LaneKernelBody.h"

namespace swaylab {

namespace {
struct TAvx2Ops {
  using V = __m256d;
  static constexpr std::size_t kWidth = 4;
  // Unaligned access, so the lanes' arrays need no 32-byte alignment.
  static V Load(const double* p) { return _mm256_loadu_pd(p); }
  static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
  static V Set(double x) { return _mm256_set1_pd(x); }
  static V Add(V a, V b) { return _mm256_add_pd(a, b); }
  static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
  // Flips only the sign bit, so 0 becomes -0, which subtracting from 0 would not give.
  static V Neg(V a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
  static V Fma(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
  static V Fnma(V a, V b, V c) { return _mm256_fnmadd_pd(a, b, c); }
  // Round half to even, as every path does.
  static V Nearest(V a) {
    // The mode is fixed here, whatever the thread's rounding mode: 2.5 goes to 2 and 3.5 to 4.
    return _mm256_round_pd(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  }
  static V Sin(V a) { return Sleef_finz_sind4_u10avx2(a); }
  static V Cos(V a) { return Sleef_finz_cosd4_u10avx2(a); }
};
}  // namespace

// Each pass loads and stores 16 lanes: a Count of 20 would touch lanes 16 to 31, past the arrays'
// end.
void AdvanceLanesAvx2(const TLaneBlock& lanes, const TDriveSteps& drive) {
  lanes::Advance<TAvx2Ops>(lanes, drive);
}

}  // namespace swaylab
