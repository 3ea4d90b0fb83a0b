/// \brief How a run ended: the one answer of every way to run.
#pragma once

namespace swaylab {

enum class TRunEnding {
  Completed,  // every step made
  Stopped,    // a stop request ended it after a whole step
  Faulted,    // a floating-point fault ended it in a step
};

}  // namespace swaylab
