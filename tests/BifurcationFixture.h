/// \brief The main window with its bifurcation window opened by Ctrl+B, the window's saves
/// answered at once, and its error boxes read and closed.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <string>
#include <vector>

#include "ThreadCount.h"
#include "WindowFixture.h"
#include "bifurcation/BifurcationWindow.h"
#include "bifurcation/DiagramComputation.h"
#include "bifurcation/DiagramView.h"
#include "bifurcation/SettingsPanel.h"

namespace swaylab::test {

/// swaylab-sweep's output for `arguments`, in the "C" locale.
inline QByteArray SweepOutput(const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  QProcess sweep;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C");
  sweep.setProcessEnvironment(environment);
  sweep.start(SWAYLAB_SWEEP_BINARY, list);
  sweep.waitForFinished(600000);
  return sweep.readAllStandardOutput();
}

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Bifurcation : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    QTest::keyClick(form_->windowHandle(), Qt::Key_B, Qt::ControlModifier);
    window_ = form_->BifurcationWindow();
    ASSERT_NE(window_, nullptr);
    window_->SetSavePathAsker(
        [this](const TSaveQuestion& question, std::function<void(const TSaveAnswer&)> answer) {
          proposed_ << question.Proposed;
          answer({savePath_, question.Filters});
        });
    QApplication::processEvents();
  }
  void TearDown() override {
    CloseErrorBox();
    Window::TearDown();
  }

  TSettingsPanel& Panel() const { return *window_->Panel(); }
  QLineEdit* Field(TParameterField field) const { return Panel().FieldEdit(field); }

  /// Sets the sweep's inputs: its range, columns and the run's texts that differ from the
  /// main window's.
  void SetSweep(const char* from, const char* to, int columns,
                std::initializer_list<std::pair<TParameterField, const char*>> texts = {}) {
    Panel().FromEdit()->setText(from);
    Panel().ToEdit()->setText(to);
    Panel().ColumnsBox()->setValue(columns);
    for (const auto& [field, text] : texts) Field(field)->setText(text);
  }

  /// Lets the computation go on until it ends (or `limit` seconds pass): the window's own
  /// timer keeps the columns as they finish.
  void WaitWhileComputing(double limit = 300) {
    QElapsedTimer waited;
    waited.start();
    while (window_->IsComputing() && waited.elapsed() < limit * 1000) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
  }
  /// The same, then shows its end.
  void WaitForTheEnd(double limit = 300) {
    WaitWhileComputing(limit);
    window_->Tick();
  }
  /// Lets the computation go on until `columns` are done.
  void WaitForColumns(int columns) {
    QElapsedTimer waited;
    waited.start();
    while (window_->Computation()->Done() < columns && waited.elapsed() < 120000) {
      QApplication::processEvents();
      QThread::msleep(2);
    }
  }

  /// Keys as the window system delivers them to the window, made the active window first.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    if (QApplication::activeWindow() != window_) {
      window_->activateWindow();
      QApplication::processEvents();
    }
    QTest::keyClick(window_->windowHandle(), key, modifiers);
  }

  /// Saves with the key, answering the dialog with a file in a temporary folder; its bytes.
  QByteArray SaveWithKey(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& name) {
    savePath_ = folder_.filePath(name);
    Key(key, modifiers);
    return FileBytes(savePath_);
  }

  /// The text of the window's open error box, closed with OK ("" when none is open).
  QString CloseErrorBox() { return CloseErrorBoxOf(window_, errorBoxTitle_); }

  TBifurcationWindow* window_ = nullptr;
  QTemporaryDir folder_;
  QString savePath_;
  QStringList proposed_;
  QString errorBoxTitle_;
};

}  // namespace swaylab::test
