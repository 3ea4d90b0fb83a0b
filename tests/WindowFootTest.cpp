// The foot of the main window under the hint line, and the section at the exact phase that its
// note points to.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <string>

#include "Contrast.h"
#include "SectionToolRows.h"
#include "WindowFixture.h"
#include "app/FootTexts.h"
#include "app/MainFrame.h"
#include "app/WindowDesign.h"
#include "app/WindowSettings.h"
#include "platform/canvas/ProgramFonts.h"
#include "sim/RunMeasures.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::Window;

constexpr const char* kFootNames[] = {"FootRunLine", "FootMeasuresLine", "FootSectionNote"};

TEST_F(Window, FootLinesLieUnderTheHintLineInItsFaceAndColour) {
  EXPECT_GE(test::ContrastRatio(FootFont().Color, kWindowColor), 4.5);
  const QFont hint = ToQFont(kHintLabel.Font);
  int below = kHintLabel.Box.Top + kHintLabel.Box.Height;
  for (const char* name : kFootNames) {
    SCOPED_TRACE(name);
    auto* label = form_->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr);
    const QRect box(label->mapTo(form_.get(), QPoint(0, 0)), label->size());  // in the design
    EXPECT_EQ(box.height(), 16);
    EXPECT_GE(box.top(), below);  // under the hint line and the line before
    below = box.bottom() + 1;
    EXPECT_LE(box.bottom() + 1, kDesignExtentHeight);
    EXPECT_LE(box.right() + 1, kDesignExtentWidth);
    EXPECT_EQ(label->font().family(), hint.family());
    EXPECT_EQ(label->font().pixelSize(), hint.pixelSize());
    const QFontMetrics metrics(label->font());
    EXPECT_LE(metrics.ascent() + metrics.descent(), box.height());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    EXPECT_FALSE(label->autoFillBackground());  // the foot's ground shows through
  }
  // Nothing of the fixed design reaches into the foot.
  for (QWidget* child : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (QString(child->objectName()).startsWith("Foot")) continue;
    EXPECT_LE(child->geometry().bottom(), 739) << child->objectName().toStdString();
  }
}

TEST_F(Window, TheLongestFootTextsFitTheirLines) {
  TRunReport report{TRunEnding::Stopped, true, std::int64_t{1} << 40, true, {}};
  TRunMeasures measures;
  measures.Lambda1 = -12345.678;
  measures.Lambda1Error = 0.0000012;
  measures.Rotation = -123.456;
  const std::string texts[] = {
      RunningText(report, 2147483648),
      RunEndText(report),
      RunEndText({TRunEnding::Completed, true, std::int64_t{1} << 40, true, {}}),
      RunEndText({TRunEnding::Faulted, true, 0, true, "Floating point division by zero"}),
      FaultedRunCannotGoOnText(),
      MeasuresFootText(measures),
      SectionNoteText("6.28318530717958", false),
  };
  const QFontMetrics metrics(form_->findChild<QLabel*>(kFootNames[0])->font());
  for (const std::string& text : texts)
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(text)), 1008) << text;
}

struct TNoteCase {
  const char* Position;
  bool ExactPhase;
  bool Note;
};

TEST(SectionNote, NamesTheExactPhaseWhereTheCosineTestSplitsTheSection) {
  const TNoteCase cases[] = {
      {"0", false, false},
      {"1", false, true},
      {"1", true, false},
      {"-1", false, true},
      {"1.57", false, true},
      {"6.28", false, true},
      // Within about 0.0014 of k pi the test's band holds k pi itself: one run per crossing.
      {"3.14159265", false, false},
      {"3.1416", false, false},
      {"6.2832", false, false},
      {"12.566370614", false, false},
      {"0.0014", false, false},
      {"0.0015", false, true},
      {"3.14", false, true},
      // Texts that do not convert: Run tells what is wrong with them.
      {"x", false, false},
      {"", false, false},
      {"1E400", false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SectionNoteText(c.Position, c.ExactPhase).empty(), !c.Note)
        << "'" << c.Position << "' exact phase " << c.ExactPhase;
  EXPECT_EQ(SectionNoteText(" 1 ", false),
            "Position 1: the cosine test mixes the sections at +p and -p and misses most "
            "crossings \u00b7 right-click the plot for \"Section at the exact phase\"");
  SetDecimalSeparator(',');
  EXPECT_TRUE(SectionNoteText("3,1416", false).empty());
  EXPECT_EQ(SectionNoteText("1,5", false).substr(0, 13), "Position 1,5:");
  SetDecimalSeparator('.');
}

/// The window with the setting of the exact phase as it is at a first start.
class ExactPhase : public Window {
 protected:
  void SetUp() override {
    QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab")).clear();
    Window::SetUp();
  }
  void TearDown() override {
    QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab")).clear();
    Window::TearDown();
  }
  QAction* Item() const { return MenuItem("Section at the exact phase"); }
};

TEST_F(ExactPhase, TheNoteFollowsThePositionFieldAndTheItem) {
  const auto note = [&] { return form_->FootText(TFootLine::SectionNote); };
  EXPECT_EQ(note(), "");
  Edit(F::SectionPosition)->setText("1");
  EXPECT_TRUE(note().startsWith("Position 1: the cosine test mixes")) << note().toStdString();
  Item()->trigger();
  EXPECT_EQ(note(), "");
  Item()->trigger();
  EXPECT_TRUE(note().startsWith("Position 1:"));
  QTest::keyClicks(Edit(F::SectionPosition), ".57");
  EXPECT_TRUE(note().startsWith("Position 1.57:"));
  Edit(F::SectionPosition)->setText("3.14159265");
  EXPECT_EQ(note(), "");
}

TEST_F(ExactPhase, TheItemIsOffAtFirstRememberedBetweenStartsAndRunsTheExactPhase) {
  ASSERT_NE(Item(), nullptr);
  EXPECT_TRUE(Item()->isCheckable());
  EXPECT_FALSE(Item()->isChecked());
  Item()->trigger();
  EXPECT_TRUE(TWindowSettings::SectionAtExactPhase());
  // The setting lives in the tests' own folder, never in the user's.
  EXPECT_FALSE(QSettings(QStringLiteral("swaylab"), QStringLiteral("swaylab"))
                   .fileName()
                   .startsWith(QDir::homePath() + "/.config"));
  Reopen();
  EXPECT_TRUE(Item()->isChecked());

  // Runs take the section at the exact phase: the rows of swaylab-section --section phase.
  Edit(F::SectionPosition)->setText("1");
  Edit(F::SkippedSteps)->setText("0");
  Edit(F::TotalSteps)->setText("400000");
  Click("Button3");
  answer_ = dir_.filePath("phase.csv");
  form_->SaveSectionCsv();
  const QByteArray rows = test::ReadFile(answer_);
  EXPECT_EQ(rows.count('\n'), 1 + 5);  // a row for each drive period: 1.5 s, then every 9.42 s
  EXPECT_EQ(rows, test::SectionToolRows({"--position", "1", "--skip", "0", "--steps", "400000",
                                         "--section", "phase"}));

  Item()->trigger();
  Reopen();
  EXPECT_FALSE(Item()->isChecked());
}

}  // namespace
}  // namespace swaylab
