/*
 * Checks the main window from its static design to complete runs: placement, defaults and tab
 * order, then what a run draws, how errors end it, and how it behaves while events keep arriving.
 * The tests set parameter texts, press buttons by object name and compare pixels and readout texts
 * with fixed values. Pixel and Screen checks at the same coordinates tie the drawing to what the
 * window displays. Tests that act during a run do so from a timer, because the click that starts a
 * run returns only when the run has ended.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "WindowFixture.h"
#include "app/Form1.h"
#include "app/Readouts.h"
#include "app/WindowDesign.h"
#include "runtime/ErrorBoxText.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

using test::TErrorBoxSeen;
using test::Window;
using F = TParameterField;
// Written without an alpha byte, whereas qRgb() would set it to 0xFF, so they equal only pixel
// values whose alpha is zero.
constexpr QRgb kBlack = 0x000000, kYellow = 0xFFFF00, kRed = 0xFF0000, kMaroon = 0x800000;

TEST_F(Window, DesignPlacesEveryFieldWithItsDefault) {
  EXPECT_EQ(form_->windowTitle(), "Swaylab" + QString(87, ' ') + "ver_1_2a - Poincare section");
  const std::pair<const char*, const char*> defaults[] = {
      {"Edit3", "1"},    {"Edit7", "1"},     {"Edit1", "0.6666666"}, {"Edit2", "0"},
      {"Edit4", "2.00"}, {"Edit10", "1.15"}, {"Edit6", "20000000"},  {"Edit8", "2000"},
      {"Edit9", "1"},    {"Edit5", "1"}};
  for (const auto& row : kParameterRows) {
    // The length is passed along with the pointer, so the lookup does not rely on a terminating
    // zero after the name.
    auto* edit = form_->findChild<QLineEdit*>(
        QString::fromUtf8(row.EditName.data(), int(row.EditName.size())));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(776, row.Top, 73, 21)) << row.EditName;
    // Ties the enum value to the widget name: a swapped pair would pass the geometry check but
    // feed the wrong parameter.
    EXPECT_EQ(edit, Edit(row.Field));
  }
  for (const auto& [name, text] : defaults)
    EXPECT_EQ(form_->findChild<QLineEdit*>(name)->text(), text) << name;
}

TEST_F(Window, DesignPlacesReadoutsButtonsAndProgressBar) {
  const std::tuple<const char*, int> readouts[] = {
      {"MaskEdit1", 550}, {"MaskEdit3", 574}, {"MaskEdit2", 600}};
  for (const auto& [name, top] : readouts) {
    auto* readout = form_->findChild<QLineEdit*>(name);
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->geometry(), QRect(776, top, 73, 21)) << name;
    EXPECT_EQ(readout->text(), "     ");
    EXPECT_EQ(readout->maxLength(), 5);
    EXPECT_TRUE(readout->font().bold());
  }
  // The index does not follow the order on screen: Readout(1) is MaskEdit2 at 600, below
  // Readout(2), MaskEdit3 at 574.
  EXPECT_EQ(form_->Readout(0)->objectName(), "MaskEdit1");
  EXPECT_EQ(form_->Readout(1)->objectName(), "MaskEdit2");
  EXPECT_EQ(form_->Readout(2)->objectName(), "MaskEdit3");
  const std::tuple<const char*, int, const char*> buttons[] = {
      {"Button3", 776, "Run"}, {"Button5", 848, "Clear"}, {"Button4", 920, "Exit"}};
  for (const auto& [name, left, caption] : buttons) {
    EXPECT_EQ(Button(name)->geometry(), QRect(left, 632, 65, 25)) << name;
    EXPECT_EQ(Button(name)->text(), caption);
  }
  EXPECT_EQ(form_->ProgressBar()->geometry(), QRect(13, 648, 756, 9));
  EXPECT_EQ(form_->ProgressBar()->value(), 0);
}

TEST_F(Window, TabOrderFollowsTheDesign) {
  // Sixteen controls, with Edit1 repeated at the end to show that the chain closes into a ring.
  const QStringList expected = {"Edit1",     "Edit2",  "Edit3",     "Edit4",     "Button3",
                                "Button4",   "Edit10", "MaskEdit2", "MaskEdit3", "Button5",
                                "Edit6",     "Edit7",  "Edit8",     "Edit5",     "Edit9",
                                "MaskEdit1", "Edit1"};
  QStringList order;
  QWidget* widget = Edit(F::DriveFrequency);
  for (int i = 0; i < expected.size(); ++i, widget = widget->nextInFocusChain()) {
    // Qt's focus chain also holds labels and unnamed inner widgets; they are skipped so that only
    // named controls that take focus are compared.
    while (widget->focusPolicy() == Qt::NoFocus || widget->objectName().isEmpty())
      widget = widget->nextInFocusChain();
    order << widget->objectName();
  }
  EXPECT_EQ(order, expected);
}

TEST_F(Window, GroundShowsFrameAndLabels) {
  EXPECT_EQ(Pixel(5, 5), kMaroon);
  EXPECT_EQ(Pixel(13, 24), kBlack);  // the frame's outline
  EXPECT_EQ(Pixel(400, 300), kYellow);
  // QRect's bottom() and right() are the last row and column inside the box, hence <=: a box at
  // top 26 with height 13 covers rows 26 to 38. Labels are checked by a minimum count of coloured
  // pixels, since exact glyph shapes depend on the font rendering.
  const auto countColor = [&](QRect box, QRgb color) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) count += Pixel(x, y) == color;
    return count;
  };
  EXPECT_GT(countColor(QRect(858, 26, 126, 13), kYellow), 50);    // "starting value of theta"
  EXPECT_GT(countColor(QRect(858, 122, 156, 13), 0xC0C0C0), 50);  // the silver "position within T"
  EXPECT_GT(countColor(QRect(112, 5, 578, 16), 0xC0DCC0), 100);   // the title
  // Red appears in the frame only once a run draws its axes, which lets later tests use the pixel
  // (100, 333) as a sign of them.
  EXPECT_EQ(countColor(QRect(13, 24, 756, 617), kRed), 0);
}

TEST_F(Window, RunDrawsPointsAxesAndReadouts) {
  Edit(F::TotalSteps)->setText("94226");
  EXPECT_EQ(Click("Button3").Count, 0);
  EXPECT_EQ(Pixel(480, 362), kBlack);
  EXPECT_EQ(Pixel(481, 363), kBlack);
  // The yellow neighbour bounds the mark: on this row it reaches column 481 but not 482.
  EXPECT_EQ(Pixel(482, 363), kYellow);
  EXPECT_EQ(Pixel(100, 333), kRed);
  EXPECT_EQ(Readouts(), (QStringList{"9.422", "-0.31", "-5.53"}));
  EXPECT_EQ(form_->ProgressBar()->value(), 100);
  EXPECT_EQ(Screen(481, 363), kBlack);  // and the window shows it
  EXPECT_EQ(Screen(100, 333), kRed);
}

TEST_F(Window, PlotSurvivesRepaintsAndResizing) {
  Edit(F::TotalSteps)->setText("94226");
  Click("Button3");
  form_->hide();
  // The point at (481, 363) lies outside 400x300, so it can reappear after the window grows only
  // if the drawing is kept apart from the visible area.
  form_->resize(400, 300);
  form_->show();
  form_->resize(1280, 900);
  form_->repaint();
  EXPECT_EQ(Screen(481, 363), kBlack);
  EXPECT_EQ(Screen(100, 333), kRed);
  EXPECT_EQ(Screen(1200, 850), kMaroon);
}

TEST_F(Window, GrowingDuringARunKeepsDrawingIntoTheLargerPlot) {
  Edit(F::TotalSteps)->setText("400000");
  std::vector<QSize> sizes = {{1600, 1300}, {2400, 1800}};
  QTimer timer;
  // Each tick applies one size, and only while the run is going, so an empty list afterwards
  // proves that both resizes fell inside it. The timer is declared after the list and so destroyed
  // before it.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form_->IsRunning() || sizes.empty()) return;
    form_->resize(sizes.front());
    sizes.erase(sizes.begin());
  });
  timer.start(1);
  EXPECT_EQ(Click("Button3").Count, 0);
  EXPECT_TRUE(sizes.empty());  // both sizes came during the run
  EXPECT_GE(form_->Plot().width(), 2400);
  EXPECT_EQ(Pixel(481, 363), kBlack);  // drawn before or after the growth, still there
  EXPECT_EQ(Pixel(100, 333), kRed);
  // Beyond 1600x1300, so only the second growth can have supplied this ground.
  EXPECT_EQ(Pixel(2000, 1500), kMaroon);
  EXPECT_EQ(Screen(481, 363), kBlack);
}

TEST_F(Window, ClearWipesTheDrawingAndKeepsTheControls) {
  Edit(F::TotalSteps)->setText("94226");
  Click("Button3");
  Click("Button5");
  EXPECT_EQ(form_->Plot(), ground_);
  EXPECT_EQ(Screen(481, 363), kYellow);
  EXPECT_EQ(Readouts(), (QStringList{"9.422", "-0.31", "-5.53"}));
  EXPECT_EQ(form_->ProgressBar()->value(), 100);
  EXPECT_EQ(Edit(F::TotalSteps)->text(), "94226");
  Click("Button3");  // a following run draws afresh
  EXPECT_EQ(Pixel(481, 363), kBlack);
}

// One faulty field per case. AxesDrawn tells how far the run got: text that does not convert fails
// before anything is drawn, while a zero that fails in the arithmetic does so after the axes are
// there.
struct TErrorCase {
  F Field;
  const char* Text;
  const char* Message;
  bool AxesDrawn;
};

TEST_F(Window, ErrorsShowTheBoxAndLeaveTheWindowUsable) {
  const TErrorCase cases[] = {
      {F::TotalSteps, "1.5", "'1.5' is not a valid integer value.", false},
      {F::ThetaStart, " x", "' x' is not a valid floating point value.", false},
      {F::QualityFactor, "0", "Floating point division by zero.", true},
      {F::TotalSteps, "0", "Invalid floating point operation.", true},
  };
  const QString title = QString::fromStdString(
      ApplicationTitle(QCoreApplication::arguments().value(0).toStdString()));
  for (const auto& c : cases) {
    // Wipes the axes of the case before; otherwise those left by the zero quality factor would
    // satisfy the check for zero steps.
    Click("Button5");
    const QString previous = Edit(c.Field)->text();
    Edit(c.Field)->setText(c.Text);
    const TErrorBoxSeen seen = Click("Button3");
    EXPECT_EQ(seen.Count, 1) << c.Text;
    EXPECT_EQ(seen.Text, c.Message);
    EXPECT_EQ(seen.Title, title);
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.OnlyOk);
    EXPECT_EQ(Pixel(100, 333) == kRed, c.AxesDrawn) << c.Text;
    EXPECT_FALSE(form_->IsRunning());
    // Restored so that the next case has a single fault: "1.5" left in the steps field would still
    // be there when theta is tested.
    Edit(c.Field)->setText(previous);
  }
  Edit(F::TotalSteps)->setText("94226");
  EXPECT_EQ(Click("Button3").Count, 0);
  EXPECT_EQ(Pixel(481, 363), kBlack);
}

TEST_F(Window, InputDuringARunIsNotActedOnWhilePaintingGoesOn) {
  Edit(F::TotalSteps)->setText("4000000");  // long enough for many rounds of the event loop
  int ticksDuringRun = 0;
  bool clickedDuringRun = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!form_->IsRunning()) return;
    ++ticksDuringRun;
    if (!clickedDuringRun) {
      // Set before the clicks are sent, so that a tick arriving while they are handled cannot send
      // them again.
      clickedDuringRun = true;
      QTest::mouseClick(Button("Button5"), Qt::LeftButton);  // Clear
      QTest::mouseClick(Button("Button3"), Qt::LeftButton);  // a second Run
      QTest::keyClick(Edit(F::SkippedSteps), Qt::Key_9);
    }
  });
  timer.start(1);
  Click("Button3");
  EXPECT_TRUE(clickedDuringRun);
  // The first tick sends the input; a second one shows that events were still served after it.
  EXPECT_GT(ticksDuringRun, 1);        // the event loop kept running
  EXPECT_EQ(Pixel(481, 363), kBlack);  // Clear did not wipe the run
  EXPECT_EQ(Edit(F::SkippedSteps)->text(), "2000");
  EXPECT_EQ(form_->ProgressBar()->value(), 100);
}

TEST_F(Window, DefaultsUseTheDecimalSeparator) {
  SetDecimalSeparator(',');
  // A second form is needed because the fixture's was built before the separator changed, and the
  // default texts are written at construction.
  TForm1 form;
  EXPECT_EQ(form.ParameterEdit(F::DriveFrequency)->text(), "0,6666666");
  EXPECT_EQ(form.ParameterEdit(F::QualityFactor)->text(), "2,00");
  form.ParameterEdit(F::TotalSteps)->setText("94226");
  form.Button3Click();
  EXPECT_EQ(form.Readout(0)->text(), "9,422");
  EXPECT_EQ(form.Readout(1)->text(), "-0,31");
}

TEST_F(Window, ExitEndsTheEventLoopWithZero) {
  // Queued with a zero delay so that the click arrives inside exec(): a quit request made before
  // the loop starts has no effect.
  QTimer::singleShot(0, [&] { QTest::mouseClick(Button("Button4"), Qt::LeftButton); });
  EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
}  // namespace swaylab

namespace swaylab {
namespace {

// Readouts are cut, not rounded: 9.4227 gives "9.422", where rounding would give "9.423". Sign,
// point and exponent count towards the five characters, so "1E-5" gets one blank.
TEST(Readouts, KeepFiveCharactersPaddedWithBlanks) {
  EXPECT_EQ(FitReadout("9.4227"), "9.422");
  EXPECT_EQ(FitReadout("-1.5"), "-1.5 ");
  EXPECT_EQ(FitReadout(""), "     ");
  EXPECT_EQ(ReadoutText(1e-5), "1E-5 ");
  // The first section step of the default run.
  EXPECT_EQ(ReadoutText(9.42269999999138), "9.422");
  EXPECT_EQ(ReadoutText(-0.310950947754091), "-0.31");
  EXPECT_EQ(ReadoutText(-5.53023683584154), "-5.53");
}

}  // namespace
}  // namespace swaylab
