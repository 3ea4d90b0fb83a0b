/*
 * Prepares descriptors, the interruption watch and the decimal separator before the tool runs,
 * whose status becomes the exit status.
 */
#include "SectionTool.h"
#include "runtime/Interruption.h"
#include "runtime/NumberText.h"
#include "runtime/StandardDescriptors.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  swaylab::WatchInterruptions();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  return swaylab::RunSectionTool(argc, argv, stdout, stderr);
}
