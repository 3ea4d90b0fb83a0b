#include <QApplication>
#include <QScreen>

#include "MainFrame.h"
#include "StartOptions.h"
#include "platform/window/ProgramStart.h"
#include "runtime/NumberText.h"
#include "runtime/StandardDescriptors.h"

int main(int argc, char** argv) {
  swaylab::OpenClosedStandardDescriptors();
  // Asking for help or the version needs no window, nor a display to put it on.
  if (const auto status = swaylab::AnswerStartOptions(argc, argv, stdout, stderr)) return *status;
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
