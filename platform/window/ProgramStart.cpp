/*
 * Sets up process-wide state once the QApplication exists.
 */
#include "ProgramStart.h"

#include <clocale>

#include "platform/canvas/ImageCanvas.h"
#include "runtime/FloatEnvironment.h"

namespace swaylab {

void PrepareWidgetProgram() {
  // Only LC_NUMERIC changes; other locale categories stay.
  std::setlocale(LC_NUMERIC, "C");
  InitFloatEnvironment();
  LoadProgramFonts();
}

}  // namespace swaylab
