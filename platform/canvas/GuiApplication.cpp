#include "GuiApplication.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>

#include "ProgramFonts.h"

namespace swaylab {

void EnsureGuiApplication() {
  if (QGuiApplication::instance() == nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "swaylab";
    static char* argv[] = {name, nullptr};
    // A program without a window has no use for Qt's notes about its runtime environment.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
      if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
    // Lives until the process ends: destroying it among the static objects would outlive the
    // font database it needs.
    new QGuiApplication(argc, argv);
    // Qt takes the user's locale for everything; numbers written by C functions keep their ".".
    std::setlocale(LC_NUMERIC, "C");
  }
  LoadProgramFonts();
}

}  // namespace swaylab
