#include <gtest/gtest.h>

#include "platform/canvas/ImageCanvas.h"
#include "runtime/FloatEnvironment.h"

// Sets up floating point and the GUI application before any test runs.
int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  swaylab::EnsureGuiApplication();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
