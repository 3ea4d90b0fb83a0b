#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>

#include "platform/canvas/ImageCanvas.h"
#include "platform/runtime/FloatEnvironment.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  swaylab::InitFloatEnvironment();
  swaylab::LoadProgramFonts();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
