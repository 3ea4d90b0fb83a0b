/// \brief The main window under test: shown at 1024 x 768, clicked as a user would, with every
/// error box read and closed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Form1.h"
#include "platform/runtime/NumberText.h"

namespace swaylab::test {

/// What an error box showed before the test closed it with OK.
struct TErrorBoxSeen {
  int Count = 0;
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  bool OnlyOk = false;
};

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->resize(1024, 768);
    form_->show();
    QApplication::processEvents();
    ground_ = form_->Plot().copy();
  }
  void TearDown() override { SetDecimalSeparator('.'); }

  QPushButton* Button(const char* name) const { return form_->findChild<QPushButton*>(name); }
  QLineEdit* Edit(TParameterField field) const { return form_->ParameterEdit(field); }
  QRgb Pixel(int x, int y) const { return form_->Plot().pixel(x, y) & 0xFFFFFF; }
  QRgb Screen(int x, int y) const { return form_->grab().toImage().pixel(x, y) & 0xFFFFFF; }
  QStringList Readouts() const {
    return {form_->Readout(0)->text(), form_->Readout(1)->text(), form_->Readout(2)->text()};
  }

  /// Does what a user does; any error box that opens is read and closed.
  TErrorBoxSeen WatchingErrorBoxes(const std::function<void()>& action) {
    TErrorBoxSeen seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      ++seen.Count;
      seen.Title = box->windowTitle();
      seen.Text = box->text();
      seen.Icon = box->icon();
      seen.OnlyOk = box->standardButtons() == QMessageBox::Ok;
      box->button(QMessageBox::Ok)->click();
    });
    watcher.start(5);
    action();
    QApplication::processEvents();
    return seen;
  }

  /// Clicks a button the way a user does.
  TErrorBoxSeen Click(const char* button) {
    return WatchingErrorBoxes([&] { QTest::mouseClick(Button(button), Qt::LeftButton); });
  }

  std::unique_ptr<TForm1> form_;
  QImage ground_;
};

}  // namespace swaylab::test
