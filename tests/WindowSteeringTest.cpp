#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "PdfPage.h"
#include "SectionToolRows.h"
#include "WindowFixture.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::ReadFile;
using test::SectionToolRows;
using test::SendCloseRequest;
using test::Window;
constexpr QRgb kBlack = 0x000000;

/// The window steered by keys, clicks and its menu, its save dialogs answered by the test.
class Steering : public Window {};

TEST_F(Steering, EscStopsTheRunAndKeepsWhatItDrewAndComputed) {
  int progressAtEsc = -1;
  RunAndDuring([&] {
    progressAtEsc = form_->ProgressBar()->value();
    QTest::keyClick(form_.get(), Qt::Key_Escape);
  });
  EXPECT_FALSE(form_->IsRunning());
  EXPECT_LT(form_->ProgressBar()->value(), 100);
  EXPECT_LE(form_->ProgressBar()->value(), progressAtEsc + 1);  // within a repaint
  EXPECT_EQ(Pixel(481, 363), kBlack);
  // Its rows are the whole run's up to that step.
  answer_ = dir_.filePath("stopped.csv");
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  const QByteArray saved = ReadFile(answer_);
  // Rows do not depend on the steps still to come: a shorter run that passes the stop has them.
  const QByteArray whole = SectionToolRows({"--steps", "10000000"});
  EXPECT_GT(form_->SectionRows().Size(), 40u);
  EXPECT_EQ(saved.count('\n'), qsizetype(form_->SectionRows().Size()) + 1);
  EXPECT_TRUE(whole.startsWith(saved));
  // A later Esc, outside a run, changes nothing.
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_TRUE(form_->isVisible());
}

/// Types as the window system delivers keys: to the window, then to its focus widget.
void TypeInto(QWindow* window, const char* text) {
  for (; *text != 0; ++text) QTest::keyClick(window, *text);
}

/// Where "Exit" lies in the window: the window system addresses a click there to the window.
QPoint ExitInWindow(QWidget* exit) { return exit->mapTo(exit->window(), exit->rect().center()); }

struct TEndingCase {
  const char* Name;
  std::function<void(TForm1&)> During;  // done during the run
  std::function<void(TForm1&)> After;   // done once the run has stopped, if at all
};

TEST_F(Steering, ExitOrTheCloseButtonDuringARunStopItAndEndWithZero) {
  const auto exit = [](TForm1& form) { return form.findChild<QPushButton*>("Button4"); };
  const TEndingCase cases[] = {
      // Events given straight to the widgets.
      {"Exit, to the button", [&](TForm1& f) { QTest::mouseClick(exit(f), Qt::LeftButton); }, {}},
      {"close, to the form", [](TForm1& f) { SendCloseRequest(&f); }, {}},
      // Events as the window system delivers them: to the window's QWindow first.
      {"Exit, to the window",
       [&](TForm1& f) {
         QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, ExitInWindow(exit(f)));
       },
       {}},
      {"close, to the window", [](TForm1& f) { SendCloseRequest(f.windowHandle()); }, {}},
      {"Esc, then close", [](TForm1& f) { QTest::keyClick(f.windowHandle(), Qt::Key_Escape); },
       [](TForm1& f) { SendCloseRequest(f.windowHandle()); }},
  };
  for (const auto& c : cases) {
    form_->show();  // ending the program closed the window
    int progress = -1;
    // A request that is lost would leave the run going: stop it and fail instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      QTest::keyClick(form_.get(), Qt::Key_Escape);
      QCoreApplication::exit(1);
    });
    watchdog.start(15000);
    QTimer::singleShot(0, [&] {
      RunAndDuring([&] { c.During(*form_); });
      progress = form_->ProgressBar()->value();
      if (c.After) c.After(*form_);
    });
    EXPECT_EQ(QApplication::exec(), 0) << c.Name;
    EXPECT_GE(progress, 0) << c.Name;
    EXPECT_LT(progress, 100) << c.Name;  // stopped, not run to its end
    EXPECT_FALSE(form_->IsRunning()) << c.Name;
  }
}

TEST_F(Steering, AClickThatLeavesExitBeforeItsReleaseEndsNothing) {
  QPushButton* exit = Button("Button4");
  RunAndDuring([&] {
    QTest::mousePress(form_->windowHandle(), Qt::LeftButton, {}, ExitInWindow(exit));
    QTest::mouseRelease(form_->windowHandle(), Qt::LeftButton, {},
                        ExitInWindow(exit) + QPoint(0, 40));
    QTest::mousePress(form_->windowHandle(), Qt::LeftButton, {}, QPoint(500, 300));
    QTest::mouseRelease(form_->windowHandle(), Qt::LeftButton, {}, ExitInWindow(exit));
    QTest::keyClick(form_->windowHandle(), Qt::Key_Escape);
  });
  EXPECT_FALSE(form_->IsRunning());
  EXPECT_TRUE(form_->isVisible());
  // Nothing was left over for after the run: the program goes on.
  bool quitRequested = false;
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { quitRequested = true; });
  QApplication::processEvents();
  EXPECT_FALSE(quitRequested);
}

TEST_F(Steering, ARunDropsInputToItsOwnWindowOnlyAndOtherWindowsKeepAnswering) {
  QLineEdit other;  // another top-level window of the program
  other.setWindowTitle("Other");
  other.show();
  QApplication::processEvents();
  bool stillRunning = false;
  Edit(F::ThetaStart)->setFocus();
  RunAndDuring([&] {
    // The run's own window takes no text, no click, no context menu.
    TypeInto(form_->windowHandle(), "23");
    QTest::mouseClick(form_->windowHandle(), Qt::LeftButton, {}, QPoint(510, 236));
    // The other window answers.
    TypeInto(other.windowHandle(), "abc");
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
    QTest::keyClick(other.windowHandle(), Qt::Key_Escape);  // not the run's Esc
    SendCloseRequest(other.windowHandle());
    QApplication::processEvents();
    stillRunning = form_->IsRunning() && !form_->StopRequested();
    QTest::keyClick(form_->windowHandle(), Qt::Key_Escape);
  });
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(other.text(), "abc");
  EXPECT_FALSE(other.isVisible());  // its close button closed it during the run
  EXPECT_EQ(Edit(F::ThetaStart)->text(), "1");
  EXPECT_EQ(Edit(F::OmegaStart)->text(), "1");  // the click set no starting point
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(Steering, SavedSectionIsTheSectionToolsBytes) {
  Edit(F::TotalSteps)->setText("300000");
  Edit(F::SkippedSteps)->setText("0");
  Edit(F::SectionPosition)->setText("6.28");
  Click("Button3");
  answer_ = dir_.filePath("rows.csv");
  form_->SaveSectionCsv();
  EXPECT_EQ(ReadFile(answer_),
            SectionToolRows({"--steps", "300000", "--skip", "0", "--position", "6.28"}));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].first, "Save section as CSV");
  EXPECT_EQ(asked_[0].second, QDir::home().filePath("section.csv"));  // at first, home

  answer_ = dir_.filePath("picture.png");
  QTest::keyClick(form_.get(), Qt::Key_S, Qt::ControlModifier);
  const QImage picture(answer_);
  EXPECT_EQ(picture.size(), QSize(782, 660));
  EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), form_->PlotPicture());
  ASSERT_EQ(asked_.size(), 2u);
  EXPECT_EQ(asked_[1].second, dir_.filePath("section.png"));  // the last folder used
  // A name ending in .pdf: the plot's page, its points and texts shapes, no pixels.
  answer_ = dir_.filePath("picture.pdf");
  form_->SavePicture();
  const std::string pdf = ReadFile(answer_).toStdString();
  EXPECT_EQ(test::PdfPageSize(pdf), QSizeF(587, 495));
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);

  answer_.clear();  // a cancelled dialog writes nothing
  form_->SavePicture();
  form_->SaveSectionCsv();
  // The rows, their record beside them, and the pictures.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files),
            (QStringList{"picture.pdf", "picture.png", "rows.csv", "rows.json"}));
}

TEST_F(Steering, CopyPictureUnlessAFieldHasTextSelected) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  Edit(F::TotalSteps)->setFocus();
  Edit(F::TotalSteps)->deselect();
  QTest::keyClick(Edit(F::TotalSteps), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), form_->PlotPicture());
  Edit(F::TotalSteps)->selectAll();
  QTest::keyClick(Edit(F::TotalSteps), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboard->text(), "20000000");
}

struct TClickCase {
  int X, Y;
  const char* Scale;
  const char* Theta;  // nullptr: unchanged
  const char* Omega;
};

TEST_F(Steering, ALeftClickInThePlotSetsTheStartingState) {
  const TClickCase cases[] = {
      {510, 236, "1", "1", "0.9989"},     {391, 333, "1", "0", "0"},
      {13, 24, "2", "-3.1765", "1.5911"}, {768, 640, "-1", "3.1681", "3.1616"},
      {450, 100, "x", "0.4958", nullptr},  // a scale that does not convert leaves omega
      {450, 100, "0", "0.4958", nullptr}, {12, 300, "1", nullptr, nullptr},  // outside the frame
      {900, 300, "1", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Edit(F::ThetaStart)->setText("th");
    Edit(F::OmegaStart)->setText("om");
    Edit(F::VerticalScale)->setText(c.Scale);
    QTest::mouseClick(form_.get(), Qt::LeftButton, {}, QPoint(c.X, c.Y));
    EXPECT_EQ(Edit(F::ThetaStart)->text(), c.Theta ? c.Theta : "th") << c.X << "," << c.Y;
    EXPECT_EQ(Edit(F::OmegaStart)->text(), c.Omega ? c.Omega : "om") << c.X << "," << c.Y;
  }
  QTest::mouseClick(form_.get(), Qt::RightButton, {}, QPoint(510, 236));
  EXPECT_EQ(Edit(F::ThetaStart)->text(), "th");
  SetDecimalSeparator(',');
  Edit(F::VerticalScale)->setText("1");
  QTest::mouseClick(form_.get(), Qt::LeftButton, {}, QPoint(510, 236));
  EXPECT_EQ(Edit(F::OmegaStart)->text(), "0,9989");
  EXPECT_EQ(Readouts()[0], "     ");  // no run started
}

}  // namespace
}  // namespace swaylab
