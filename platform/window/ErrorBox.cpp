#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/runtime/ErrorBoxText.h"

namespace swaylab {

void ShowErrorBox(QWidget* parent, std::string_view message) {
  const QString program =
      QCoreApplication::arguments().value(0, QCoreApplication::applicationFilePath());
  QMessageBox box(QMessageBox::Critical,
                  QString::fromStdString(ApplicationTitle(program.toStdString())),
                  QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setObjectName("ErrorBox");
  box.exec();
}

}  // namespace swaylab
