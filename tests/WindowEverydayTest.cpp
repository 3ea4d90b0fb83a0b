/*
 * Checks everyday use of the main window: running by key, errors that lead to the field at fault,
 * full values in tooltips, fonts at different screen scales, and scrolling on small screens. The
 * form tests set field texts, run with Button3 or Enter, and read back the readouts, the focus or
 * a plot pixel; Button5 brings the plot's ground back between runs. The font table and the frame
 * test work without the fixture's form.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "WindowFixture.h"
#include "app/FieldTips.h"
#include "app/MainFrame.h"
#include "platform/canvas/ImageCanvas.h"
#include "runtime/NumberText.h"

namespace swaylab {
namespace {

using F = TParameterField;
using test::Window;

TEST_F(Window, EnterInAParameterFieldRuns) {
  Edit(F::TotalSteps)->setText("94226");
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    Click("Button5");
    // Blanked so that the values expected below can come only from this key's run, not from the
    // one before.
    for (QLineEdit* readout : {form_->Readout(0), form_->Readout(1), form_->Readout(2)})
      readout->setText("     ");
    // The key goes to a field other than the one edited, since Enter in one field runs with the
    // texts of them all.
    const test::TErrorBoxSeen seen =
        WatchingErrorBoxes([&] { QTest::keyClick(Edit(F::DriveFrequency), key); });
    EXPECT_EQ(seen.Count, 0);
    EXPECT_EQ(Readouts(), (QStringList{"9.422", "-0.31", "-5.53"})) << key;
    EXPECT_EQ(Pixel(481, 363), 0x000000u);
  }
  Click("Button5");
  // Button5 has just restored the ground, so a pixel that is still 0xFFFF00 shows that no run drew
  // over it.
  QTest::keyClick(form_->Readout(0), Qt::Key_Return);  // a readout runs nothing
  EXPECT_EQ(Pixel(481, 363), 0xFFFF00u);
}

TEST_F(Window, AFieldThatDoesNotConvertTakesTheFocusWithItsTextSelected) {
  for (const auto& info : kParameterFields) {
    const QString previous = Edit(info.Field)->text();
    // "1.5" is a number but no integer. The leading space of " x1" has to come back in the
    // message, which quotes the text unchanged.
    const QString bad = info.IsInteger ? "1.5" : " x1";
    Edit(info.Field)->setText(bad);
    // The focus starts on another field, so finding it on the bad one proves that the error moved
    // it; DriveFrequency itself needs ThetaStart for this.
    Edit(F::DriveFrequency == info.Field ? F::ThetaStart : F::DriveFrequency)->setFocus();
    const test::TErrorBoxSeen seen = Click("Button3");
    EXPECT_EQ(seen.Count, 1);
    EXPECT_EQ(seen.Text, "'" + bad + "' is not a valid " +
                             (info.IsInteger ? "integer" : "floating point") + " value.");
    EXPECT_EQ(form_->focusWidget(), Edit(info.Field)) << info.DefaultText;
    EXPECT_EQ(Edit(info.Field)->selectedText(), bad);
    // Put back so that the next round has a single bad field to report.
    Edit(info.Field)->setText(previous);
  }
  // A value beyond the double range fails at its field too.
  Edit(F::VerticalScale)->setText("1E400");
  // A double ends near 1.8E308, so 1E400 is well formed but too large and gets the overflow
  // message instead of the "not a valid" one.
  EXPECT_EQ(Click("Button3").Text, "Floating point overflow.");
  EXPECT_EQ(form_->focusWidget(), Edit(F::VerticalScale));
  // A fault of the run itself points at no field.
  Edit(F::VerticalScale)->setText("1");
  // Zero converts without error and fails only when the run divides by it, so the focus has to
  // stay where it was.
  Edit(F::QualityFactor)->setText("0");
  Button("Button3")->setFocus();
  EXPECT_EQ(Click("Button3").Text, "Floating point division by zero.");
  EXPECT_EQ(form_->focusWidget(), Button("Button3"));
}

TEST_F(Window, ReadoutTooltipsHoldTheNewestFullValues) {
  // Each tooltip holds the full value, then what the readout shows and its unit.
  const auto tip = [&](int i) {
    const std::string text = form_->Readout(i)->toolTip().toStdString();
    std::string meaning = "\n";
    meaning += ReadoutTip(i);
    EXPECT_TRUE(text.ends_with(meaning)) << text;
    // The min keeps the unsigned subtraction from wrapping when the tooltip is shorter than the
    // expected ending.
    return text.substr(0, text.size() - std::min(text.size(), meaning.size()));
  };
  // Before a run there is no value, so the tooltip is the explanation alone, without the newline
  // in front.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form_->Readout(i)->toolTip().toStdString(), ReadoutTip(i));
  Edit(F::TotalSteps)->setText("94226");
  Click("Button3");
  // The same run's readout shows 9.422: the text is cut to five characters, as rounding would give
  // 9.423.
  EXPECT_EQ(tip(0), "9.42269999999138");
  EXPECT_EQ(tip(1), "-0.310950947754092");
  // One turn is added to the angle: -5.53024 + 6.28319 is about 0.75295.
  EXPECT_EQ(tip(2), "-5.53023683584154\nin the plot, reduced to one turn: 0.752948472158463");
  // The separator outlives this form, and the fixture's TearDown sets it back to a point. Fields
  // with a decimal point have to be retyped with a comma to convert.
  SetDecimalSeparator(',');
  Edit(F::DriveFrequency)->setText("0,6666666");
  Edit(F::QualityFactor)->setText("2,00");
  Edit(F::ForceAmplitude)->setText("1,15");
  EXPECT_EQ(Click("Button3").Count, 0);
  EXPECT_EQ(tip(0), "9,42269999999138");
}

struct TFaceCase {
  TFont Font;
  double Ratio;
  const char* Family;
  int PixelSize;
};

TEST(ScaledFonts, BitmapStrikesOnlyWhereTheyFitTheDevicePixels) {
  const TFont window = WindowFont();                                // 13-pixel strike
  const TFont button = {"MS Sans Serif", 15, false, clWindowText};  // 16-pixel strike
  const TFont bold = {"MS Sans Serif", 11, true, clWindowText};
  // Sizes are in logical pixels, which Qt scales by the ratio itself, so Tahoma keeps one size, 11
  // or 14, at 1.5 and at 2.0.
  const TFaceCase cases[] = {
      {window, 1.0, "MS Sans Serif", 13}, {window, 1.25, "Tahoma", 11},
      {window, 1.5, "Tahoma", 11},        {window, 2.0, "Tahoma", 11},
      {button, 1.0, "MS Sans Serif", 17}, {button, 1.25, "MS Sans Serif", 17},  // 16 x 1.25 = 20
      {button, 1.5, "Tahoma", 14},        {button, 2.0, "Tahoma", 14},
      {bold, 1.0, "Tahoma", 11},          {bold, 2.0, "Tahoma", 11},
  };
  for (const auto& c : cases) {
    const QFont font = ToQFont(c.Font, c.Ratio);
    EXPECT_EQ(font.family(), c.Family) << c.Font.CharacterHeight << " at " << c.Ratio;
    EXPECT_EQ(font.pixelSize(), c.PixelSize) << c.Font.CharacterHeight << " at " << c.Ratio;
  }
}

TEST_F(Window, ControlsTakeTheFacesOfTheirScreensScale) {
  // The offscreen screen has ratio 1: the design's bitmap faces.
  EXPECT_EQ(Edit(F::TotalSteps)->font().family(), "MS Sans Serif");
  EXPECT_EQ(Button("Button3")->font().family(), "MS Sans Serif");
  EXPECT_EQ(form_->Readout(0)->font().family(), "Tahoma");
}

TEST(MainFrame, AScreenSmallerThanTheDesignScrollsInsteadOfCutting) {
  TMainFrame frame;
  frame.resize(1280, 800 + frame.MenuBar()->sizeHint().height());  // 2560 x 1600 at scale 2
  frame.show();
  QApplication::processEvents();
  QScrollArea& scroll = *frame.Scroll();
  // A maximum of 0 means that there is nothing to scroll; the form then fills the viewport.
  EXPECT_EQ(scroll.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(frame.Form().size(), scroll.viewport()->size());
  // 1920 / 1.5 = 1280 and 1080 / 1.5 = 720, of which the panel takes 20.
  frame.resize(1280, 700);  // a 1920 x 1080 screen at scale 1.5, less its panel
  QApplication::processEvents();
  EXPECT_GT(scroll.verticalScrollBar()->maximum(), 0);
  // The form stops shrinking at kFootTop, and the rest is reached by scrolling.
  EXPECT_EQ(frame.Form().height(), kFootTop);
  scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
  QApplication::processEvents();
  // The design's lowest control row is now inside the visible part of the form, and the foot
  // under it, outside the scrolled part, inside the window.
  const QRect visible(frame.Form().mapFrom(scroll.viewport(), QPoint(0, 0)),
                      scroll.viewport()->size());
  // Scrolled to the end, the visible part finishes at the form's last pixel row, kFootTop - 1.
  EXPECT_TRUE(visible.contains(QPoint(8, kFootTop - 1)));
  // QRect::bottom() is the last row inside the rectangle, hence the - 1.
  EXPECT_LE(frame.Foot()->geometry().bottom(), frame.height() - 1);
}

}  // namespace
}  // namespace swaylab
