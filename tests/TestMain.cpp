/*
 * Sets the floating-point environment before GoogleTest runs the registered tests.
 */
#include <gtest/gtest.h>

#include "runtime/FloatEnvironment.h"

int main(int argc, char** argv) {
  swaylab::InitFloatEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
