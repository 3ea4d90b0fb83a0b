/*
 * Builds one critical message box in two ways: blocking the caller in exec() until the user
 * answers, or opened and handed back at once. Caption and wording come from the same helpers, so
 * both look alike.
 */
#include "ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "runtime/ErrorBoxText.h"

namespace swaylab {

namespace {

QString ErrorBoxTitle() {
  // The executable's path stands in when the argument list is empty.
  const QString program =
      QCoreApplication::arguments().value(0, QCoreApplication::applicationFilePath());
  return QString::fromStdString(ApplicationTitle(program.toStdString()));
}

}  // namespace

void ShowErrorBox(QWidget* parent, std::string_view message) {
  QMessageBox box(QMessageBox::Critical, ErrorBoxTitle(),
                  QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, parent);
  box.setObjectName("ErrorBox");
  box.exec();
}

QMessageBox* OpenErrorBox(QWidget* parent, std::string_view message) {
  auto* box =
      new QMessageBox(QMessageBox::Critical, ErrorBoxTitle(),
                      QString::fromStdString(ErrorBoxText(message)), QMessageBox::Ok, parent);
  box->setObjectName("ErrorBox");
  // Closing the box deletes it, so the returned pointer is valid only until then.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->open();
  return box;
}

}  // namespace swaylab
