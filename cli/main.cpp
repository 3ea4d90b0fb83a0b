#include "SectionTool.h"
#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/NumberText.h"

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  return swaylab::RunSectionTool(argc, argv, stdout, stderr);
}
