#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "Contrast.h"
#include "WindowFixture.h"
#include "app/WindowDesign.h"
#include "platform/canvas/ProgramFonts.h"

namespace swaylab {
namespace {

using test::ContrastRatio;

TEST(ContrastRatio, GivesTheKnownRatios) {
  EXPECT_NEAR(ContrastRatio(clBlack, TColor{255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(clYellow, clYellow), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(clGray, clMaroon), 2.77, 0.01);  // the credit lines
}

TEST(HintLineColour, ReadsOnTheWindowsGroundAtTheLevelForBodyText) {
  EXPECT_GE(ContrastRatio(kHintLabel.Font.Color, kWindowColor), 4.5);
}

/// The faces the hint line may get: the program's "MS Sans Serif" from fonts-wine, or, where
/// that package is not installed, the desktop's plain sans-serif face standing in for it.
enum class TFace { Program, StandIn };

std::string FaceName(const ::testing::TestParamInfo<TFace>& info) {
  return info.param == TFace::Program ? "ProgramFace" : "StandInFace";
}

/// The window with the hint line in one of its faces; the program's faces come back after.
class HintLine : public test::Window, public ::testing::WithParamInterface<TFace> {
 protected:
  void SetUp() override {
    if (GetParam() == TFace::StandIn) QFontDatabase::removeAllApplicationFonts();
    Window::SetUp();
  }
  void TearDown() override {
    form_.reset();
    if (GetParam() == TFace::StandIn) {
      // The files that LoadProgramFonts adds at start-up.
      for (const char* file : {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/") + file);
    }
    Window::TearDown();
  }
};

TEST_P(HintLine, ItsBoxHoldsTheWholeLineOfItsFont) {
  const QFontMetrics metrics(ToQFont(kHintLabel.Font));
  // The window draws a label's line with its baseline at the ascent below the top and cuts
  // what leaves the box: the descenders need the descent below.
  EXPECT_LE(metrics.ascent() + metrics.descent(), kHintLabel.Box.Height)
      << QFontInfo(ToQFont(kHintLabel.Font)).family().toStdString();
}

TEST_P(HintLine, ShowsEveryPixelOfItsText) {
  // The line as it is when nothing cuts it, on the window's ground.
  const QImage plot = form_->grab().toImage();
  QImage whole(plot.size(), QImage::Format_RGB32);
  whole.fill(QColor(kWindowColor.R, kWindowColor.G, kWindowColor.B));
  const QFont font = ToQFont(kHintLabel.Font);
  {
    QPainter painter(&whole);
    painter.setFont(font);
    painter.setPen(
        QColor(kHintLabel.Font.Color.R, kHintLabel.Font.Color.G, kHintLabel.Font.Color.B));
    painter.drawText(
        kHintLabel.Box.Left, kHintLabel.Box.Top + QFontMetrics(font).ascent(),
        QString::fromUtf8(kHintLabel.Caption.data(), static_cast<int>(kHintLabel.Caption.size())));
  }
  const QRgb ground = qRgb(kWindowColor.R, kWindowColor.G, kWindowColor.B);
  int textPixels = 0, missing = 0, lowestRow = 0;
  for (int y = kHintLabel.Box.Top - 4; y < kHintLabel.Box.Top + 2 * kHintLabel.Box.Height; ++y)
    for (int x = kHintLabel.Box.Left; x < kHintLabel.Box.Left + kHintLabel.Box.Width; ++x) {
      if (whole.pixel(x, y) == ground) continue;
      ++textPixels;
      lowestRow = std::max(lowestRow, y);
      if (plot.pixel(x, y) != whole.pixel(x, y)) ++missing;
    }
  EXPECT_GT(textPixels, 500);
  EXPECT_EQ(missing, 0) << "the text reaches row " << lowestRow << ", the box ends at row "
                        << kHintLabel.Box.Top + kHintLabel.Box.Height - 1;
}

INSTANTIATE_TEST_SUITE_P(Faces, HintLine, ::testing::Values(TFace::Program, TFace::StandIn),
                         FaceName);

}  // namespace
}  // namespace swaylab
