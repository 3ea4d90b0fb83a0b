/*
 * Draws section points on an off-screen image and reads the pixels back. The fixture paints the
 * plot's ground first, and the points are then found as black pixels on it, by position or by
 * counting within a window.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/canvas/ImageCanvas.h"
#include "plot/PlotFrame.h"
#include "plot/RunPicture.h"
#include "sim/PixelMapping.h"
#include "sim/RunParameters.h"

namespace swaylab {
namespace {

class SectionPoints : public ::testing::Test {
 protected:
  SectionPoints() : image_(782, 660, QImage::Format_RGB32), canvas_(image_), picture_(canvas_) {
    PaintPlotGround(canvas_, Rect(0, 0, 782, 660));
  }
  // The mask drops the alpha byte, which is set in an RGB32 pixel and would keep black from
  // comparing equal to 0.
  bool Black(int x, int y) const { return (image_.pixel(x, y) & 0xFFFFFF) == 0; }
  /// The black pixels inside a window around (x, y).
  int BlackAround(int x, int y, int radius) const {
    int count = 0;
    for (int py = y - radius; py <= y + radius; ++py)
      for (int px = x - radius; px <= x + radius; ++px) count += Black(px, py);
    return count;
  }
  // The canvas is built on the image and the picture on the canvas, so this order of declaration
  // matters.
  QImage image_;
  TImageCanvas canvas_;
  TRunPicture picture_;
};

TEST_F(SectionPoints, SquareHasSideTwicePixelSizeEndingAtThePixel) {
  picture_.PlotPoint(480, 363, 1);
  EXPECT_TRUE(Black(479, 362));
  EXPECT_TRUE(Black(480, 363));
  EXPECT_EQ(BlackAround(480, 363, 4), 4);

  // Size 3 at 200 covers 197 to 202 both ways: 6 * 6 = 36 pixels, with 203 already outside.
  picture_.PlotPoint(200, 200, 3);
  EXPECT_TRUE(Black(197, 197));
  EXPECT_TRUE(Black(202, 202));
  EXPECT_FALSE(Black(203, 202));
  EXPECT_FALSE(Black(202, 203));
  EXPECT_EQ(BlackAround(200, 200, 6), 36);
}

TEST_F(SectionPoints, ZeroOrNegativePixelSizeFillsNothing) {
  const QImage before = image_.copy();
  picture_.PlotPoint(300, 300, 0);
  picture_.PlotPoint(300, 300, -2);
  EXPECT_EQ(image_, before);
}

TEST_F(SectionPoints, PointsOffTheFrameAreDrawnOnTheBackground) {
  picture_.PlotPoint(5, 650, 1);  // left of and below the frame, on the maroon ground
  EXPECT_TRUE(Black(4, 649));
  EXPECT_TRUE(Black(5, 650));
  picture_.PlotPoint(-100, 5000, 1);  // outside the image: clipped, no harm
}

TEST_F(SectionPoints, SliverAngleLandsAtTheLeftEdge) {
  // An angle just short of 3 pi comes out at column 17, not at the right edge near 765; the square
  // then covers columns 16 to 17 and rows 332 to 333.
  const TPixelPosition p = MapToPixel(3 * PiValue - 0.000001, 0.0, 1.0);
  picture_.PlotPoint(p.PixelX, p.PixelY, 1);
  EXPECT_TRUE(Black(16, 332));
  EXPECT_TRUE(Black(17, 333));
  EXPECT_FALSE(Black(765, 333));
}

}  // namespace
}  // namespace swaylab
