#include <QApplication>
#include <QScreen>

#include "MainFrame.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/StandardDescriptors.h"
#include "platform/window/ProgramStart.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  QApplication application(argc, argv);
  swaylab::PrepareWidgetProgram();
  swaylab::SetDecimalSeparator(swaylab::DecimalSeparatorFromEnvironment());
  swaylab::TMainFrame window;
  // Fill the screen even where no window manager maximizes windows.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  return QApplication::exec();
}
