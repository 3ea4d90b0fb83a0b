// Compiled with -mavx2 -mfma.
#include <immintrin.h>
#include <sleef.h>

#include "SineFloor.h"

// Each sine takes the last one plus 1, so a vector's chain cannot overlap itself; the 16
// independent vectors of 4 doubles can, with 64 lanes per pass. 128 lanes make two passes.
double SineFloorAvx2(int lanes, std::int64_t steps) {
  constexpr int kVectors = 16;
  __m256d x[kVectors];
  double sum = 0;
  for (int first = 0; first < lanes; first += 4 * kVectors) {
    for (int u = 0; u < kVectors; ++u) x[u] = _mm256_set1_pd(0.1 * u);
    const __m256d one = _mm256_set1_pd(1.0);
    for (std::int64_t i = 0; i < steps; ++i)
      for (int s = 0; s < 4; ++s)
        for (int u = 0; u < kVectors; ++u)
          x[u] = _mm256_add_pd(Sleef_finz_sind4_u10avx2(x[u]), one);
    alignas(32) double out[4];
    _mm256_store_pd(out, x[0]);
    sum += out[0];
  }
  return sum;
}
