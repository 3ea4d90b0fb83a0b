#include <cstdio>

#include "BasinsTool.h"
#include "runtime/Interruption.h"
#include "runtime/NumberText.h"
#include "runtime/StandardDescriptors.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  // Before any worker starts a thread: they all inherit the blocked signals.
  swaylab::WatchInterruptions();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  return swaylab::RunBasinsTool(argc, argv, stdout, stderr);
}
