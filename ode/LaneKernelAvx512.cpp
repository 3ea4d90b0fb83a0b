// Eight lanes per vector; compiled with -mavx512f.
#include <immintrin.h>
#include <sleef.h>

#include "LaneKernelBody.h"

namespace swaylab {

namespace {
struct TAvx512Ops {
  using V = __m512d;
  static constexpr std::size_t kWidth = 8;
  static V Load(const double* p) { return _mm512_loadu_pd(p); }
  static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
  static V Set(double x) { return _mm512_set1_pd(x); }
  static V Add(V a, V b) { return _mm512_add_pd(a, b); }
  static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
  // Flipping the sign bit, as the other paths' negation does (AVX-512F has no xor of doubles).
  static V Neg(V a) {
    return _mm512_castsi512_pd(
        _mm512_xor_si512(_mm512_castpd_si512(a), _mm512_set1_epi64(INT64_MIN)));
  }
  static V Fma(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
  static V Fnma(V a, V b, V c) { return _mm512_fnmadd_pd(a, b, c); }
  // Round half to even, as every path does.
  static V Nearest(V a) {
    return _mm512_mask_roundscale_pd(a, 0xFF, a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
  }
  static V Sin(V a) { return Sleef_finz_sind8_u10avx512f(a); }
  static V Cos(V a) { return Sleef_finz_cosd8_u10avx512f(a); }
};
}  // namespace

void AdvanceLanesAvx512(const TLaneBlock& lanes, const TDriveSteps& drive) {
  lanes::Advance<TAvx512Ops>(lanes, drive);
}

}  // namespace swaylab
