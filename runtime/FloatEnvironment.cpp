#include "FloatEnvironment.h"

#include <cfenv>
#include <cstdint>

namespace swaylab {

void InitFloatEnvironment() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  // Precision control 11 (64-bit significand), rounding 00 (nearest), all exceptions masked.
  const std::uint16_t controlWord = 0x037F;
  asm volatile("fldcw %0" : : "m"(controlWord));
}

}  // namespace swaylab
