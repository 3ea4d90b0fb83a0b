/*
 * Maps a vector path to its kernel and to the number of lanes that kernel takes at once.
 */
#include "LaneKernel.h"

#include <cmath>

namespace swaylab {

TLaneKernel LaneKernelOf(TVectorPath path) {
  switch (path) {
    case TVectorPath::Avx512:
      return AdvanceLanesAvx512;
    case TVectorPath::Avx2:
      return AdvanceLanesAvx2;
    case TVectorPath::Scalar:
      break;
  }
  return AdvanceLanesScalar;
}

double UnwrappedAngle(double theta, double turns) {
  // Without turns the angle's bits come back untouched; the sums would turn a negative zero
  // positive.
  return turns == 0 ? theta : std::fma(turns, kTwoPiHi, std::fma(turns, kTwoPiLo, theta));
}

std::size_t LaneMultiple(TVectorPath path) {
  switch (path) {
    case TVectorPath::Avx512:
      // 4 vectors of 8 lanes: 32.
      return kVectorsInFlight * 8;
    case TVectorPath::Avx2:
      return kVectorsInFlight * 4;
    case TVectorPath::Scalar:
      break;
  }
  return kVectorsInFlight;
}

}  // namespace swaylab
