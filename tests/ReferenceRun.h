/// \brief A run written out plainly, step by step, with every operation in its stated order and
/// none of the shortcuts of the real loop: the reference that the real run must match exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/RunParameters.h"
#include "sim/SectionStep.h"

namespace swaylab::test {

struct TReferenceOutcome {
  std::vector<int> Progress;  // the progress value of every step that got that far
  std::vector<TSectionStep> SectionSteps;
  std::string Fault;            // the message of the fault that ended the run, empty when none
  std::int64_t FaultStep = -1;  // the index of the step in which it came (-1: before any step)
};

/// Runs the parameters read from `source` without drawing: the step, the progress, the pixel
/// mapping and the section test at every step, each exactly as written.
TReferenceOutcome RunReference(const TParameterSource& source);

}  // namespace swaylab::test
