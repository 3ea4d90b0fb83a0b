#include <QApplication>
#include <QScreen>
#include <clocale>

#include "Form1.h"
#include "platform/canvas/ImageCanvas.h"
#include "platform/runtime/FloatEnvironment.h"
#include "platform/runtime/NumberText.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Qt takes the user's locale for everything; our conversions read the decimal separator
  // themselves and the C functions keep the "C" notation.
  std::setlocale(LC_NUMERIC, "C");
  swaylab::InitFloatEnvironment();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  swaylab::LoadProgramFonts();
  swaylab::TForm1 form;
  // Fill the screen even where no window manager maximizes windows.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) form.setGeometry(screen->availableGeometry());
  form.showMaximized();
  return QApplication::exec();
}
