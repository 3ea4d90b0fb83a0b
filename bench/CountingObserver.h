/// \brief The default run without a window: an observer that only counts the section steps.
#pragma once

#include <cstdint>

#include "sim/RunObserver.h"
#include "sim/RunParameters.h"

namespace swaylab {

class TCountingObserver final : public TRunObserver {
 public:
  void OnSectionStep(const TSectionStep&) override { ++SectionSteps; }
  std::int64_t SectionSteps = 0;
};

/// The fields' default parameters.
inline TRunParameters DefaultParameters() { return ReadRunParameters(DefaultFieldTexts()); }

}  // namespace swaylab
