#include <QApplication>
#include <QScreen>

#include "Form1.h"
#include "platform/runtime/NumberText.h"
#include "platform/window/ProgramStart.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  swaylab::TForm1 form;
  // Fill the screen even where no window manager maximizes windows.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    form.setGeometry(screen->availableGeometry());
  form.showMaximized();
  return QApplication::exec();
}
