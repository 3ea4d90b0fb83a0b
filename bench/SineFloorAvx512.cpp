// Compiled with -mavx512f.
#include <immintrin.h>
#include <sleef.h>

#include "SineFloor.h"

// Eight independent vectors of 8 doubles advance together, each waiting only for its own previous
// sine. Every pass restarts from 0 to 0.7, one value per vector.
double SineFloorAvx512(int lanes, std::int64_t steps) {
  constexpr int kVectors = 8;  // 64 lanes in flight, as the kernel's groups
  __m512d x[kVectors];
  double sum = 0;
  for (int first = 0; first < lanes; first += 8 * kVectors) {
    for (int u = 0; u < kVectors; ++u) x[u] = _mm512_set1_pd(0.1 * u);
    const __m512d one = _mm512_set1_pd(1.0);
    for (std::int64_t i = 0; i < steps; ++i)
      for (int s = 0; s < 4; ++s)
        for (int u = 0; u < kVectors; ++u)
          x[u] = _mm512_add_pd(Sleef_finz_sind8_u10avx512f(x[u]), one);
    // The aligned store below needs an address divisible by 64.
    alignas(64) double out[8];
    _mm512_store_pd(out, x[0]);
    sum += out[0];
  }
  return sum;
}
