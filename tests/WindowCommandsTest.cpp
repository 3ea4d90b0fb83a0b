/*
 * Checks a helper that opens or raises a window, and a factory that builds a tool bar with its
 * commands. The tool bar tests share a fixture: Make has to run first, as it fills the pointers to
 * the bar and its actions and shows the window that Key sends to. Triggers then show up in two
 * counters, one for each command.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/window/OpenOrRaise.h"
#include "platform/window/ToolBarFactory.h"

namespace swaylab {
namespace {

TEST(OpenOrRaise, AHiddenWindowOpensAfreshAnOpenOneComesToTheFrontAsItIs) {
  QMainWindow window;
  int opened = 0;
  const auto open = [&] {
    OpenOrRaise(window, [&] {
      EXPECT_TRUE(window.isVisible());  // it takes what it shows once it is shown
      ++opened;
    });
  };
  open();
  EXPECT_EQ(opened, 1);
  // The window is already visible, so the callback must not run and the count stays at 1; after
  // hide() it runs again and gives 2.
  open();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(window.isVisible());
  window.hide();
  open();
  EXPECT_EQ(opened, 2);
}

/// A window with a command of its own and one of its bar's, counting their triggers.
class ToolBarFactory : public ::testing::Test {
 protected:
  // The factory is gone when Make returns, so the bar and the actions have to outlive it.
  void Make(TCommandTips tips) {
    TToolBarFactory tools(window_, "Tools", "ToolsBar", tips);
    bar_ = tools.Bar();
    own_ = tools.WindowCommand(QStyle::SP_MediaPlay, "Own", "Does its own",
                               {Qt::Key_F5, Qt::Key_F6}, &window_, [this] { ++ownCount_; });
    // A window command is put on the bar by hand, while BarCommand adds its own action; this order
    // gives the {own_, ofBar_} expected of actions().
    bar_->addAction(own_);
    ofBar_ = tools.BarCommand(QStyle::SP_MediaStop, "Of bar", "Does the bar's", {Qt::Key_F7},
                              &window_, [this] { ++barCount_; });
    window_.show();
    // Qt matches window shortcuts only in the active window, so activation has to be processed
    // before the first key.
    window_.activateWindow();
    QApplication::processEvents();
  }
  void Key(Qt::Key key) {
    QTest::keyClick(window_.windowHandle(), key);
    QApplication::processEvents();
  }

  QMainWindow window_;
  QToolBar* bar_ = nullptr;
  QAction *own_ = nullptr, *ofBar_ = nullptr;
  int ownCount_ = 0, barCount_ = 0;
};

TEST_F(ToolBarFactory, AFixedBarWithTextBesideIconsAndTipsThatNameTheFirstKey) {
  Make(TCommandTips::ToolTipAndStatusBar);
  EXPECT_EQ(bar_->objectName(), "ToolsBar");
  EXPECT_EQ(bar_->windowTitle(), "Tools");
  EXPECT_FALSE(bar_->isMovable());
  EXPECT_EQ(bar_->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  EXPECT_EQ(bar_->actions(), (QList<QAction*>{own_, ofBar_}));
  // Of the two keys F5 and F6 only the first is named, and the status tip leaves the key out.
  EXPECT_EQ(own_->toolTip(), "Does its own (F5)");
  EXPECT_EQ(own_->statusTip(), "Does its own");
  EXPECT_EQ(own_->shortcuts(), (QList<QKeySequence>{Qt::Key_F5, Qt::Key_F6}));
  EXPECT_EQ(ofBar_->toolTip(), "Does the bar's (F7)");
  EXPECT_FALSE(own_->icon().isNull());
}

TEST_F(ToolBarFactory, TipsOnlyInTheToolTipWhenAskedSo) {
  Make(TCommandTips::ToolTip);
  EXPECT_EQ(own_->toolTip(), "Does its own (F5)");
  EXPECT_EQ(own_->statusTip(), "");
  EXPECT_EQ(ofBar_->statusTip(), "");
}

TEST_F(ToolBarFactory, TheWindowsCommandsTakeTheirKeysWithTheBarHiddenTheBarsOnlyWithIt) {
  Make(TCommandTips::ToolTip);
  Key(Qt::Key_F6);
  Key(Qt::Key_F7);
  EXPECT_EQ(ownCount_, 1);
  EXPECT_EQ(barCount_, 1);
  // A QAction's shortcut needs a visible widget that holds the action. With the bar hidden, F7
  // leaves barCount_ at 1, while F5 still takes ownCount_ to 2.
  bar_->hide();
  Key(Qt::Key_F5);
  Key(Qt::Key_F7);
  EXPECT_EQ(ownCount_, 2);
  EXPECT_EQ(barCount_, 1);
}

}  // namespace
}  // namespace swaylab
