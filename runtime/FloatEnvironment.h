/// \brief Sets the floating-point unit to the state the whole program computes in.
#pragma once

#include <cfenv>

namespace swaylab {

/// x87: 64-bit significand, round to nearest; SSE: round to nearest. All exceptions stay masked:
/// faults are detected by the checked helpers and thrown as exceptions.
void InitFloatEnvironment();

/// Sets the program's floating-point state on this thread for its lifetime and gives the caller
/// its own back afterwards: whoever runs the map gets the program's bits without knowing about
/// control words.
class TX87ControlScope {
 public:
  TX87ControlScope() {
    std::fegetenv(&saved_);
    InitFloatEnvironment();
  }
  ~TX87ControlScope() { std::fesetenv(&saved_); }
  TX87ControlScope(const TX87ControlScope&) = delete;
  TX87ControlScope& operator=(const TX87ControlScope&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace swaylab
