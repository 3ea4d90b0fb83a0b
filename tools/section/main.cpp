#include "SectionTool.h"
#include "platform/runtime/Interruption.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/StandardDescriptors.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  swaylab::WatchInterruptions();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  return swaylab::RunSectionTool(argc, argv, stdout, stderr);
}
