/// \brief The main window under test: shown at 1024 x 768, clicked as a user would, with every
/// error box read and closed.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "runtime/NumberText.h"

/// Texts in test messages as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace swaylab::test {

/// What an error box showed before the test closed it with OK.
struct TErrorBoxSeen {
  int Count = 0;
  QString Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  bool OnlyOk = false;
};

/// A close request as the window manager sends it (its close button), to a widget or to the
/// window's QWindow.
inline void SendCloseRequest(QObject* receiver) {
  QCloseEvent close;
  QSpontaneKeyEvent::setSpontaneous(&close);
  QApplication::instance()->notify(receiver, &close);
}

/// Runs the event loop as the program does, until it exits; a loop that does not end within
/// `milliseconds` exits with 1 instead of hanging the test.
inline int ExecWithWatchdog(int milliseconds = 10000) {
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(milliseconds);
  return QApplication::exec();
}

/// A left-button drag from `a` to `b`, as the window system delivers it.
inline void Drag(QWidget* view, QPoint a, QPoint b) {
  const auto send = [view](QEvent::Type type, QPoint at, Qt::MouseButton button,
                           Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, view->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  };
  send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i)
    send(QEvent::MouseMove, a + (b - a) * i / 4, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

/// Closes the open error box of `window` (one of the program's windows) with OK: its text, and
/// its title in `title`; "" when none is open.
inline QString CloseErrorBoxOf(QWidget* window, QString& title) {
  QApplication::processEvents();
  QMessageBox* box = nullptr;
  if (window != nullptr)
    for (auto* candidate : window->findChildren<QMessageBox*>("ErrorBox"))
      if (candidate->isVisible()) box = candidate;
  if (box == nullptr) return {};
  const QString text = box->text();
  title = box->windowTitle();
  box->button(QMessageBox::Ok)->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the box's own
  return text;
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm1>();
    form_->resize(1024, 768);
    form_->show();
    QApplication::processEvents();
    ground_ = form_->Plot().copy();
    AnswerSaveDialogs(*form_);
  }

  /// A new main window in place of the old one, shown and active as at the start.
  void Reopen() {
    form_ = std::make_unique<TForm1>();
    form_->resize(1024, 768);
    form_->show();
    form_->activateWindow();
    QApplication::processEvents();
    AnswerSaveDialogs(*form_);
  }

  /// The form's save dialogs answered by the test: answer_ as the path (empty: cancelled) and
  /// filterAnswer_ as the filter chosen (empty: the one offered first).
  void AnswerSaveDialogs(TForm1& form) {
    form.SetSavePathAsker(
        [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
          asked_.push_back({question.Caption, question.Proposed});
          offeredFilters_ = question.Filters;
          if (!question.Filter.isEmpty()) offeredFirst_ = question.Filter;
          answer({answer_, filterAnswer_.isEmpty() ? question.Filter : filterAnswer_});
        });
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

  /// The plot menu's item of that text (without its mnemonic's "&"), in a submenu too.
  QAction* MenuItem(const QString& text, QMenu* menu = nullptr) const {
    for (QAction* action : (menu != nullptr ? menu : form_->PlotMenu())->actions()) {
      if (QString(action->text()).remove('&') == text) return action;
      if (action->menu() != nullptr)
        if (QAction* found = MenuItem(text, action->menu())) return found;
    }
    return nullptr;
  }

  /// Starts a long run and does `during` once it has made some progress.
  void RunAndDuring(const std::function<void()>& during) {
    Edit(TParameterField::TotalSteps)->setText("100000000");
    bool done = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (done || !form_->IsRunning() || form_->ProgressBar()->value() < 2) return;
      done = true;
      during();
    });
    timer.start(1);
    EXPECT_EQ(Click("Button3").Count, 0);
    EXPECT_TRUE(done);
  }

  std::unique_ptr<TForm1> form_;
  QImage ground_;
  QTemporaryDir dir_;
  QString answer_;
  QString filterAnswer_;
  QString offeredFilters_, offeredFirst_;
  std::vector<std::pair<QString, QString>> asked_;
};

}  // namespace swaylab::test
