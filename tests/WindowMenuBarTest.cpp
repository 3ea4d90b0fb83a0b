// Every action of the main window can be found: its menu bar, the help (F1), the tooltips of
// its fields and captions; and the frame that keeps the foot on the screen.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolTip>
#include <set>

#include "WindowFixture.h"
#include "app/FieldTips.h"
#include "app/HelpText.h"
#include "app/HelpWindow.h"
#include "app/KeyList.h"
#include "app/MainFrame.h"
#include "app/WindowDesign.h"
#include "platform/window/FitToScreen.h"

namespace swaylab {
namespace {

using F = TParameterField;

/// Every action under a menu, through its submenus (separators left out).
void CollectActions(const QList<QAction*>& actions, std::set<QAction*>& into) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    // An action that opens a submenu is collected along with the entries under it, so a whole
    // submenu can be looked up by its menuAction(). The set absorbs an action met twice.
    into.insert(action);
    if (action->menu() != nullptr) CollectActions(action->menu()->actions(), into);
  }
}

// A new main frame for each test, shown and laid out at 1280 x 960 before the test begins. The
// form belongs to the frame, so pointers taken from it are good only as long as frame_ is.
class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = std::make_unique<TMainFrame>();
    frame_->resize(1280, 960);
    frame_->show();
    // Qt gives a window's shortcuts their keys only while it is active, and the F1 test depends on
    // that.
    frame_->activateWindow();
    // Lets the show and the first layout take effect, so that geometries read by the tests are
    // real ones.
    QApplication::processEvents();
  }
  TForm1& Form() { return frame_->Form(); }

  std::unique_ptr<TMainFrame> frame_;
};

TEST_F(Frame, TheMenuBarHoldsThePlotMenusOwnActionsTheWindowsAndHelp) {
  std::set<QAction*> plot, bar;
  CollectActions(Form().PlotMenu()->actions(), plot);
  // The check goes one way: the bar must hold everything of the plot menu and may hold more.
  CollectActions(frame_->MenuBar()->actions(), bar);
  // The same objects, not copies: a key, a tick or an engine is one and the same in both.
  for (QAction* action : plot) EXPECT_TRUE(bar.count(action)) << action->text().toStdString();
  const TFormActions& a = Form().Actions();
  const std::vector<std::pair<QAction*, QKeySequence>> keyed = {
      {a.Motion, QKeySequence("Ctrl+M")},       {a.Bifurcation, QKeySequence("Ctrl+B")},
      {a.Basins, QKeySequence("Ctrl+Shift+A")}, {a.Help, QKeySequence(Qt::Key_F1)},
      {a.Continue, QKeySequence("Ctrl+R")},     {a.SavePicture, QKeySequence("Ctrl+S")},
      {a.Plane, QKeySequence("Ctrl+Shift+P")}};
  // Each key belongs to the one action found in the bar. A second action with the same key in this
  // window would make it ambiguous for Qt, and neither would be triggered.
  for (const auto& [action, keys] : keyed) {
    EXPECT_TRUE(bar.count(action)) << action->text().toStdString();
    EXPECT_EQ(action->shortcut(), keys) << action->text().toStdString();
  }
  for (QMenu* menu : {a.Presets, a.Engine}) EXPECT_TRUE(bar.count(menu->menuAction()));
  // A tick in the menu bar is the plot menu's tick.
  const bool exact = a.ExactPhase->isChecked();
  a.ExactPhase->trigger();
  EXPECT_EQ(Form().ExactPhaseAction()->isChecked(), !exact);
  // Triggered a second time to put the remembered setting back as the test found it.
  a.ExactPhase->trigger();
}

TEST_F(Frame, F1AndTheHelpMenuOpenTheHelpWithEveryKeyTheMeasuresAndTheModel) {
  // The help window is not made with the form but when it is first asked for.
  ASSERT_EQ(Form().HelpWindow(), nullptr);
  // The focus is put in a field first: F1 has to work while the user is typing, not only when the
  // window itself has the keyboard.
  Form().ParameterEdit(F::ForceAmplitude)->setFocus();
  QTest::keyClick(Form().ParameterEdit(F::ForceAmplitude), Qt::Key_F1);
  QApplication::processEvents();
  THelpWindow* help = Form().HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_NE(help->findChild<QStatusBar*>(), nullptr);
  EXPECT_TRUE(help->isWindow());
  EXPECT_LT(help->minimumWidth(), help->width());  // resizable
  const QString text = help->Browser()->toPlainText();
  // The texts come as a pointer with a length, so the size is passed along and nothing relies on a
  // closing null. Going through the table itself means that a key added there must also appear in
  // the help.
  for (const TKeyHelp& key : kWindowKeys)
    EXPECT_TRUE(
        text.contains(QString::fromUtf8(key.Keys.data(), static_cast<int>(key.Keys.size()))))
        << key.Keys;
  for (const char* part :
       {"λ₁", "period", "verdict", "chaotic", "undetermined", "θ″ = −θ′/q − sin θ + g cos(ωD t)",
        "rad/s²", "Motion", "Bifurcation diagram", "Basins of attraction",
        "Parameter plane"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  // Every field's label must occur in the help word for word, so renaming a field without its help
  // fails here.
  for (const auto& info : kParameterFields)
    EXPECT_TRUE(
        text.contains(QString::fromUtf8(info.Label.data(), static_cast<int>(info.Label.size()))))
        << info.Label;
  // Closing must only hide the window: the same pointer is used again below, after the menu item
  // has brought it back.
  help->close();
  Form().Actions().Help->trigger();  // Help > Swaylab help
  QApplication::processEvents();
  EXPECT_TRUE(help->isVisible());
  help->close();
}

TEST_F(Frame, AClickOnTheMeasuresLineOpensTheHelpAtTheMeasures) {
  auto* line = frame_->Foot()->findChild<QLabel*>("FootMeasuresLine");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->toolTip().contains(QStringLiteral("verdict")));
  EXPECT_TRUE(line->toolTip().contains(QStringLiteral("Click")));
  // The point is in the label's own coordinates, 8 being half of its 16 pixels of height.
  QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(20, 8));
  QApplication::processEvents();
  ASSERT_NE(Form().HelpWindow(), nullptr);
  QTextBrowser* browser = Form().HelpWindow()->Browser();
  ASSERT_TRUE(Form().HelpWindow()->isVisible());
  // Scrolled down to the measures: the keys' table is above it.
  EXPECT_GT(browser->verticalScrollBar()->value(), 0);
  // The place in the text that shows at the browser's upper left corner. Its position counts
  // characters from the start, so it can be compared with where a heading stands in the plain
  // text.
  const QTextCursor top = browser->cursorForPosition(QPoint(4, 4));
  EXPECT_GT(top.position(), browser->toPlainText().indexOf(QStringLiteral("The windows")));
  Form().HelpWindow()->close();
}

TEST_F(Frame, EveryFieldReadoutAndCaptionTellsItsMeaningAndUnit) {
  for (const auto& info : kParameterFields) {
    const QString tip = Form().ParameterEdit(info.Field)->toolTip();
    EXPECT_EQ(tip.toStdString(), FieldTip(info.Field));
    EXPECT_FALSE(tip.isEmpty()) << info.Label;
  }
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Form().Readout(i)->toolTip().isEmpty()) << i;
  // The captions are painted by the window: hovering one shows its tooltip.
  const std::set<std::string_view> uncaptioned = {"Label16", "Label23", "Label1"};
  // Goes by the design's table, so a caption added there without a tooltip is caught.
  for (const auto& label : kDesignLabels) {
    if (uncaptioned.count(label.Name)) continue;
    SCOPED_TRACE(std::string(label.Name));
    // Halfway down but only 4 pixels in from the left: a box at left 100, top 50 and height 16
    // gives (104, 58).
    const QPoint centre(label.Box.Left + 4, label.Box.Top + label.Box.Height / 2);
    QHelpEvent hover(QEvent::ToolTip, centre, Form().mapToGlobal(centre));
    // Sent directly, the event is handled before the call returns, so the tooltip can be read at
    // once without waiting for the mouse to rest.
    QApplication::sendEvent(&Form(), &hover);
    // Asked for separately, since two empty texts would pass the comparison that follows.
    EXPECT_FALSE(QToolTip::text().isEmpty());
    EXPECT_EQ(QToolTip::text(), Form().CaptionToolTipAt(centre));
    // A field's caption says what its field's tooltip says.
    for (const auto& info : kParameterFields) {
      // Captions and fields are paired by their text; a caption that names no field passes through
      // without this check.
      if (info.Label == label.Caption) {
        EXPECT_EQ(CaptionTip(label.Name), FieldTip(info.Field));
      }
    }
    QToolTip::hideText();
  }
  // Units, where a quantity has one.
  EXPECT_TRUE(Form().ParameterEdit(F::ThetaStart)->toolTip().contains("radians"));
  EXPECT_TRUE(Form().ParameterEdit(F::OmegaStart)->toolTip().contains("rad/s"));
  EXPECT_TRUE(Form().ParameterEdit(F::ForceAmplitude)->toolTip().contains("rad/s²"));
  EXPECT_TRUE(Form().ParameterEdit(F::PixelSize)->toolTip().contains("pixels"));
  for (const char* name : {"FootRunLine", "FootMeasuresLine", "FootSectionNote"})
    EXPECT_FALSE(frame_->Foot()->findChild<QLabel*>(name)->toolTip().isEmpty()) << name;
}

struct TFrameSize {
  const char* Name;
  QSize Size;  // the frame's, in logical pixels
};

class FrameSizes : public Frame, public ::testing::WithParamInterface<TFrameSize> {};

// Menu bar, scrolled design and foot are stacked without gaps, and the foot keeps its full height
// at every size. When room is short, only the design's part shrinks and scrolls.
TEST_P(FrameSizes, TheFootLiesRightUnderTheVisibleDesignAndInsideTheWindow) {
  frame_->resize(GetParam().Size);
  QApplication::processEvents();
  const QRect scroll = frame_->Scroll()->geometry();
  const QRect foot = frame_->Foot()->geometry();
  // QRect::bottom() is the last row inside the rectangle, hence the 1 added wherever two parts
  // have to touch.
  EXPECT_EQ(foot.top(), scroll.bottom() + 1);
  EXPECT_EQ(foot.height(), kDesignExtentHeight - kHintLabel.Box.Top);
  EXPECT_LE(foot.bottom(), frame_->height() - 1);
  EXPECT_EQ(scroll.top(), frame_->MenuBar()->geometry().bottom() + 1);
  // The whole design, foot included, and the menu bar above it have to find room in the frame's
  // height. The width plays no part in this.
  const bool fits = GetParam().Size.height() >= kDesignExtentHeight + frame_->MenuBar()->height();
  if (fits) {
    // The design as it was: the foot at the design's y, nothing scrolls.
    EXPECT_EQ(scroll.height(), kHintLabel.Box.Top);
    EXPECT_EQ(frame_->Scroll()->verticalScrollBar()->maximum(), 0);
  } else {
    EXPECT_GT(frame_->Scroll()->verticalScrollBar()->maximum(), 0);
    // Scrolled to its end, the design's lowest control shows.
    frame_->Scroll()->verticalScrollBar()->setValue(
        frame_->Scroll()->verticalScrollBar()->maximum());
    // The new scroll position has to be carried out before the form's place under the viewport is
    // asked for.
    QApplication::processEvents();
    // The viewport in the form's coordinates, which is the part of the design that can be seen
    // now.
    const QRect visible(Form().mapFrom(frame_->Scroll()->viewport(), QPoint(0, 0)),
                        frame_->Scroll()->viewport()->size());
    // The last row above the hint line, where the foot begins: scrolled to the end, nothing of the
    // design may stay hidden below.
    EXPECT_TRUE(visible.contains(QPoint(8, kHintLabel.Box.Top - 1)));
  }
}

// Sizes are in logical pixels, so scaling makes a screen smaller: 1920 x 1080 at 125 percent is
// 1536 x 864, at 150 percent 1280 x 720 and at 200 percent 960 x 540. The frame heights here are
// some 30 pixels less than that.
INSTANTIATE_TEST_SUITE_P(Screens, FrameSizes,
                         ::testing::Values(TFrameSize{"Wide", {2560, 1400}},
                                           TFrameSize{"At1366x768", {1366, 740}},
                                           TFrameSize{"At1920x1080Scale125", {1536, 830}},
                                           TFrameSize{"At1920x1080Scale150", {1280, 690}},
                                           TFrameSize{"At1920x1080Scale200", {960, 510}}),
                         [](const ::testing::TestParamInfo<TFrameSize>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // made of letters, digits and underscores only.
                           return info.param.Name;
                         });

TEST(FitToScreen, AWindowLargerThanTheScreenFitsItAndCanBeMadeSmaller) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QMainWindow window;
  auto* inside = new QWidget;
  // With this minimum the content alone would keep the window larger than the screen, so resizing
  // is not enough: the fit must also free the window from it.
  inside->setMinimumSize(available.size() + QSize(200, 200));  // a layout wider than the screen
  window.setCentralWidget(inside);
  window.resize(available.size() + QSize(400, 300));
  FitToScreen(window);
  EXPECT_LE(window.width(), available.width());
  EXPECT_LE(window.height(), available.height());
  // A minimum above the fitted size would push the window out again, so both are checked.
  EXPECT_LE(window.minimumWidth(), window.width());
  EXPECT_LE(window.minimumHeight(), window.height());
  window.show();
  QApplication::processEvents();
  // Checked after the window is shown, and for its place as well as its size: a window that fits
  // but lies partly off the screen fails.
  EXPECT_TRUE(available.contains(window.geometry())) << window.geometry().width();
  // A window that fits keeps its size, and may shrink below it.
  QMainWindow small;
  small.setCentralWidget(new QLabel(QStringLiteral("small")));
  small.resize(300, 200);
  FitToScreen(small);
  EXPECT_EQ(small.size(), QSize(300, 200));
  EXPECT_LT(small.minimumSizeHint().height(), 200);
  EXPECT_LT(small.minimumHeight(), 200);
}

}  // namespace
}  // namespace swaylab

namespace swaylab {
namespace {

TEST_F(Frame, AFootLineHoldsItsWholeTextDescendersAndSubscriptsIncluded) {
  // Letters below the baseline, a subscript and signs that may come from a stand-in face.
  const QString text = QStringLiteral("λ₁ = −0.251 ± 0.010 /s · period 1 · gjpqy, Stopped (ÄÖ)");
  for (const char* name : {"FootRunLine", "FootMeasuresLine", "FootSectionNote"}) {
    auto* line = frame_->Foot()->findChild<QLabel*>(name);
    ASSERT_NE(line, nullptr);
    // The text is put straight into the label, so what is measured is the line's face and height
    // and not the wording of a run.
    line->setText(text);
    // The hint is the height the label needs for this text. Were it more than the line has,
    // letters would be cut at the top or the bottom.
    EXPECT_LE(line->sizeHint().height(), line->height()) << name;
  }
}

}  // namespace
}  // namespace swaylab
