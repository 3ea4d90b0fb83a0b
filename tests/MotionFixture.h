/// \brief The main window with its motion window opened by Ctrl+M, on a wall clock that the
/// test moves, with the motion window's error boxes read and closed.
#pragma once

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "WindowFixture.h"
#include "motion/MotionWindow.h"

namespace swaylab::test {

class Motion : public Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    QTest::keyClick(form_->windowHandle(), Qt::Key_M, Qt::ControlModifier);
    motion_ = form_->MotionWindow();
    ASSERT_NE(motion_, nullptr);
    motion_->SetWallClock([this] { return now_; });
    QApplication::processEvents();
  }
  void TearDown() override {
    CloseErrorBox();
    Window::TearDown();
  }

  /// Frames of the motion window, `seconds` of wall time apart.
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) {
      now_ += seconds;
      motion_->AdvanceFrame();
    }
  }
  std::int64_t StepsDone() const { return motion_->Track()->Run().StepsDone(); }

  /// The text of the motion window's open error box, closed with OK ("" when none is open).
  QString CloseErrorBox() { return CloseErrorBoxOf(motion_, errorBoxTitle_); }

  /// Keys as the window system delivers them to the motion window, made the active window
  /// first as a user's click or the window manager would (its keys are window shortcuts).
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    if (QApplication::activeWindow() != motion_) {
      motion_->activateWindow();
      QApplication::processEvents();
      EXPECT_EQ(QApplication::activeWindow(), motion_);
    }
    QTest::keyClick(motion_->windowHandle(), key, modifiers);
  }

  TMotionWindow* motion_ = nullptr;
  double now_ = 0;
  QString errorBoxTitle_;
};

}  // namespace swaylab::test
