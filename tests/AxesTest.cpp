/*
 * Checks DrawAxes in two ways: by the operations a TRecordingCanvas receives, and by the pixels a
 * TImageCanvas leaves in a 782 x 660 image. The recorded tests pin order and coordinates at scale
 * 1, then which of them move with the scale. The pixel tests share the AxesPixels fixture, which
 * paints the plot ground before each test, and read colours back through At().
 */
#include <gtest/gtest.h>

#include <QImage>

#include "RecordingCanvas.h"
#include "platform/canvas/ImageCanvas.h"
#include "plot/Axes.h"
#include "plot/PlotFrame.h"
#include "runtime/FloatFaults.h"

namespace swaylab {
namespace {

using test::TRecordingCanvas;

// The axes cross at (391, 333). A unit is 120 pixels across and a little under 96 up or down, with
// positions cut to whole pixels: mark 1 is at y 237 and mark -1 at 428, 96 and 95 pixels from the
// axis. Comparing the whole list also catches an extra, missing or swapped operation.
TEST(Axes, DrawsEveryMarkInOrderAtItsPosition) {
  TRecordingCanvas canvas;
  DrawAxes(canvas, 1.0);
  const std::vector<std::string> expected = {
      "pen 255,0,0",
      "move 13,333",
      "line 769,333",
      "move 511,330",
      "line 511,336",
      "move 631,330",
      "line 631,336",
      "move 751,330",
      "line 751,336",
      "move 271,330",
      "line 271,336",
      "move 151,330",
      "line 151,336",
      "move 31,330",
      "line 31,336",
      "brush 255,255,0",
      "text 508,340 1",
      "text 628,340 2",
      "text 748,340 3",
      "text 712,310 Angle (rad)",
      "text 265,340 -1",
      "text 145,340 -2",
      "text 25,340 -3",
      "move 391,24",
      "line 391,641",
      "move 388,237",
      "line 394,237",
      "move 388,428",
      "line 394,428",
      "move 388,141",
      "line 394,141",
      "move 388,524",
      "line 394,524",
      "move 388,45",
      "line 394,45",
      "move 388,620",
      "line 394,620",
      "text 379,39 3",
      "text 379,135 2",
      "text 379,231 1",
      "text 401,29 Ang. velocity (rad/sec.)",
      "text 379,338 0",
      "text 376,421 -1",
      "text 376,517 -2",
      "text 376,613 -3",
  };
  EXPECT_EQ(canvas.Operations, expected);
}

struct TScaleCase {
  double Scale;
  std::vector<std::string>
      VerticalMarks;  // ticks upper/lower per i, then labels 3 2 1, then -1 -2 -3
};

/// The operations that depend on the scale: the tick strokes and the value labels.
std::vector<std::string> VerticalMarks(const std::vector<std::string>& operations) {
  std::vector<std::string> marks;
  for (const auto& op : operations)
    if ((op.rfind("move 388,", 0) == 0) || op.rfind("text 379,", 0) == 0 ||
        op.rfind("text 376,", 0) == 0)
      marks.push_back(op);
  return marks;
}

// Positive labels stay 6 pixels above their ticks at these scales, while the gap of the negative
// ones grows with the scale: 0 pixels at 0, 3 at 0.5, and 13 or 14 at 2. The label 0 stays at 338.
TEST(Axes, VerticalPositionsFollowTheScale) {
  const TScaleCase cases[] = {
      {2.0,
       {"move 388,141", "move 388,524", "move 388,-49", "move 388,715", "move 388,-241",
        "move 388,907", "text 379,-247 3", "text 379,-55 2", "text 379,135 1", "text 379,338 0",
        "text 376,510 -1", "text 376,702 -2", "text 376,894 -3"}},
      {0.5,
       {"move 388,285", "move 388,380", "move 388,237", "move 388,428", "move 388,189",
        "move 388,476", "text 379,183 3", "text 379,231 2", "text 379,279 1", "text 379,338 0",
        "text 376,377 -1", "text 376,425 -2", "text 376,473 -3"}},
      {0.0,
       {"move 388,333", "move 388,333", "move 388,333", "move 388,333", "move 388,333",
        "move 388,333", "text 379,327 3", "text 379,327 2", "text 379,327 1", "text 379,338 0",
        "text 376,333 -1", "text 376,333 -2", "text 376,333 -3"}},
  };
  TRecordingCanvas unscaled;
  DrawAxes(unscaled, 1.0);
  for (const auto& c : cases) {
    TRecordingCanvas canvas;
    DrawAxes(canvas, c.Scale);
    EXPECT_EQ(VerticalMarks(canvas.Operations), c.VerticalMarks) << c.Scale;
    // Everything else is the same for every scale.
    ASSERT_EQ(canvas.Operations.size(), unscaled.Operations.size());
    // The sizes are equal by now, so k is valid in both lists. The prefix "text 37" covers both
    // label columns, 379 and 376.
    for (std::size_t k = 0; k < canvas.Operations.size(); ++k)
      if (canvas.Operations[k].rfind("text 37", 0) != 0 &&
          canvas.Operations[k].rfind("move 388,", 0) != 0 &&
          canvas.Operations[k].rfind("line 394,", 0) != 0) {
        EXPECT_EQ(canvas.Operations[k], unscaled.Operations[k]) << c.Scale;
      }
  }
}

// Mark 1 would lie about 1e302 pixels from the axis, so the conversion to a pixel position has to
// raise EInvalidOp.
TEST(Axes, AScaleBeyondThePixelRangeIsInvalid) {
  TRecordingCanvas canvas;
  EXPECT_THROW(DrawAxes(canvas, 1e300), EInvalidOp);
}

/// The window's plot area, painted as a run starts.
class AxesPixels : public ::testing::Test {
 protected:
  AxesPixels() : image_(782, 660, QImage::Format_RGB32), canvas_(image_) {
    PaintPlotGround(canvas_, Rect(0, 0, 782, 660));
  }
  // An RGB32 pixel reads back with 0xFF in its alpha byte; the mask removes it so that the colour
  // constants compare equal.
  QRgb At(int x, int y) const { return image_.pixel(x, y) & 0xFFFFFF; }
  // Must stay declared before canvas_, which is built on it: members are constructed in
  // declaration order.
  QImage image_;
  TImageCanvas canvas_;
};

constexpr QRgb kRed = 0xFF0000, kYellow = 0xFFFF00, kBlack = 0x000000, kMaroon = 0x800000;

// A stroke paints its start but not its end point: the line from x 13 to 769 colours 13 to 768.
TEST_F(AxesPixels, LinesStopBeforeTheirEndPoints) {
  DrawAxes(canvas_, 1.0);
  // Steps of 5 from 13 land exactly on 768, the last painted pixel; the steps of 7 below likewise
  // end on 640.
  for (int x = 13; x <= 768; x += 5) EXPECT_EQ(At(x, 333), kRed) << x;
  EXPECT_EQ(At(768, 333), kRed);
  EXPECT_EQ(At(769, 333), kMaroon);  // the axis's end point, just right of the frame
  for (int y = 24; y <= 640; y += 7)
    if (y < 340 || y > 353) {
      EXPECT_EQ(At(391, y), kRed) << y;
    }
  EXPECT_EQ(At(391, 640), kRed);
  EXPECT_EQ(At(391, 641), kMaroon);
  // A horizontal-axis tick covers y 330 to 335, a vertical-axis tick x 388 to 393.
  EXPECT_EQ(At(511, 330), kRed);
  EXPECT_EQ(At(511, 335), kRed);
  EXPECT_EQ(At(511, 336), kYellow);
  EXPECT_EQ(At(388, 237), kRed);
  EXPECT_EQ(At(393, 237), kRed);
  EXPECT_EQ(At(394, 237), kYellow);
}

TEST_F(AxesPixels, TicksForEachScale) {
  // Lists just the ticks inside the image: at scale 2 the others, such as -49 and 715, fall
  // outside its 660 rows. At scale 0 they all lie on the axis row.
  const std::pair<double, std::vector<int>> cases[] = {
      {1.0, {237, 141, 45, 428, 524, 620}},
      {2.0, {141, 524}},
      {0.5, {285, 237, 189, 380, 428, 476}},
      {0.0, {333}},
  };
  for (const auto& [scale, ticks] : cases) {
    // Without a fresh ground, ticks left by the previous scale could pass for this one's: row 141
    // has a tick at both 1 and 2.
    PaintPlotGround(canvas_, Rect(0, 0, 782, 660));
    DrawAxes(canvas_, scale);
    for (const int y : ticks) {
      EXPECT_EQ(At(388, y), kRed) << scale << " " << y;
      EXPECT_EQ(At(393, y), kRed) << scale << " " << y;
    }
  }
}

TEST_F(AxesPixels, LabelsSitOnYellowBoxes) {
  canvas_.SetBrushColor(clBlack);
  canvas_.FillRect(Rect(0, 0, 782, 660));  // a black ground shows every box
  DrawAxes(canvas_, 1.0);
  // The positions of all fifteen texts in the recorded list. Each is the top left pixel of its
  // box, so the pixel diagonally outside it must still be black.
  const std::pair<int, int> corners[] = {
      {508, 340}, {628, 340}, {748, 340}, {712, 310}, {265, 340}, {145, 340}, {25, 340}, {379, 39},
      {379, 135}, {379, 231}, {401, 29},  {379, 338}, {376, 421}, {376, 517}, {376, 613}};
  for (const auto& [x, y] : corners) {
    EXPECT_EQ(At(x, y), kYellow) << x << "," << y;
    EXPECT_EQ(At(x - 1, y - 1), kBlack) << x << "," << y;
  }
  // The window font's cell is 13 pixels high; a text leaves the pen at its cell's top right.
  EXPECT_EQ(canvas_.TextCellSize("0").height(), 13);
  // Row 700 is below the image, so the pen has to move even though none of the text is visible.
  canvas_.TextOut(30, 700, "-2");
  EXPECT_EQ(canvas_.PenX(), 30 + canvas_.TextCellSize("-2").width());
  EXPECT_EQ(canvas_.PenY(), 700);
  // The box of "Angle (rad)" starts at row 310 and is 13 high, so 322 is its last row.
  EXPECT_EQ(At(712, 322), kYellow);
  EXPECT_EQ(At(712, 323), kBlack);
}

// Strokes or labels that blended with what lies under them would differ on the second pass.
TEST_F(AxesPixels, SecondDrawingChangesNoPixel) {
  DrawAxes(canvas_, 1.0);
  // copy() takes pixels of its own, which the second drawing cannot change.
  const QImage once = image_.copy();
  DrawAxes(canvas_, 1.0);
  EXPECT_EQ(image_, once);
}

TEST_F(AxesPixels, LabelsNearTheEdgeOfThePlaneClipWithoutOverflow) {
  // Scales that put the vertical labels next to the 32-bit limits.
  for (const double scale : {24147737.879022878, -7480722.662342343}) {
    PaintPlotGround(canvas_, Rect(0, 0, 782, 660));
    DrawAxes(canvas_, scale);
    // The two axis lines do not depend on the scale, so they must appear even when the labels are
    // far away.
    EXPECT_EQ(At(100, 333), kRed) << scale;
    EXPECT_EQ(At(391, 100), kRed) << scale;
  }
  const QImage before = image_.copy();
  // The cell starts 3 short of the largest int and is 13 high, so its bottom edge does not fit in
  // 32 bits.
  canvas_.TextOut(2147483647 - 3, 2147483647 - 3, "-3");
  EXPECT_EQ(image_, before);
  // The smallest int, written as a difference because 2147483648 is too large for an int literal.
  canvas_.TextOut(-2147483647 - 1, -2147483647 - 1, "Angle (rad)");
  EXPECT_EQ(image_, before);
  EXPECT_GT(canvas_.PenX(), -2147483647 - 1);  // the cell's right end, well inside the plane
  EXPECT_EQ(canvas_.PenY(), -2147483647 - 1);
}

// Looks at the fixture's ground alone, without axes. The outline is one pixel thick, on columns 13
// and 768 and rows 24 and 640: (14, 25) is already yellow, and the pixels just outside are maroon.
TEST_F(AxesPixels, FrameHasAThinBlackOutline) {
  EXPECT_EQ(At(13, 24), kBlack);
  EXPECT_EQ(At(768, 640), kBlack);
  EXPECT_EQ(At(400, 24), kBlack);
  EXPECT_EQ(At(14, 25), kYellow);
  EXPECT_EQ(At(12, 24), kMaroon);
  EXPECT_EQ(At(769, 640), kMaroon);
  EXPECT_EQ(At(768, 641), kMaroon);
}

}  // namespace
}  // namespace swaylab
