/*
 * Sets the decimal separator from the environment, then runs the section tool.
 */
#include "SectionTool.h"
#include "platform/runtime/NumberText.h"

int main(int argc, char** argv) {
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  return swaylab::RunSectionTool(argc, argv, stdout, stderr);
}
