/*
 * Checks the text strip at the foot of the screen pixel by pixel in three display modes. SetUp
 * opens the mode, computes the expected stripLayout and fills the screen with a colour other than
 * the background, so that a missed wipe or a stray pixel shows. The tests then call drawStatusLine
 * and drawLaneBox and count colours inside, on and beside the frames. Order matters: the status
 * line wipes the lane boxes, so boxes that are to stay are drawn after it.
 */
#include <gtest/gtest.h>

#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/text_strip.h"
#include "raster/screen.h"

namespace {

// The strip drawn on an open headless screen.
class StripDrawing : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    screenUseHeadless(true);
    setupGraphics(GetParam());
    W = displayInfo.maxX;
    H = displayInfo.maxY;
    layout = stripLayout(W, H, 8);
    white = static_cast<int>(displayInfo.colourCount - 1);
    // Something to wipe: the whole screen in a colour other than the background.
    prefill = displayInfo.monoRule ? white : 5;
    // prefill holds the value as stored on the screen, because the counts compare it with
    // screenPixel; in a two-colour mode that can only be white.
    setfillstyle(FILL_SOLID, prefill);
    bar(0, 0, W, H);
  }
  void TearDown() override { closegraph(); }

  // Pixels of colour in the screen rectangle.
  static int count(int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) n += screenPixel(x, y) == colour;
    return n;
  }

  // Each side must be one unbroken line; a corner is counted by both sides that meet there.
  void expectFrame(int left, int right, int colour) {
    EXPECT_EQ(count(left, layout.top, right, layout.top, colour), right - left + 1);
    EXPECT_EQ(count(left, H, right, H, colour), right - left + 1);
    EXPECT_EQ(count(left, layout.top, left, H, colour), H - layout.top + 1);
    EXPECT_EQ(count(right, layout.top, right, H, colour), H - layout.top + 1);
  }

  int W = 0, H = 0, white = 0, prefill = 0;
  StripLayout layout{};
};

TEST_P(StripDrawing, StatusLineWipesTheStripAndCentresItsText) {
  drawStatusLine("Rennbahn");
  expectFrame(0, W, white);
  // Inside the frame only the background and the text; the text's 8 x 8
  // cells lie centred on the middle column from the text row down.
  const int textLeft = layout.statusTextX - 32 - 1;
  // Eight letters of 8 pixels make 64, so 32 on each side of the middle, plus one column to spare.
  const int textRight = layout.statusTextX + 32 + 1;
  const int inside = count(1, layout.top + 1, W - 1, H - 1, 0) + count(1, layout.top + 1, W - 1, H - 1, white);
  EXPECT_EQ(inside, (W - 1) * (H - layout.top - 1));
  const int text = count(textLeft, layout.textRow, textRight, layout.textRow + 7, white);
  EXPECT_GT(text, 40);
  // In a two-colour mode the prefill is white too, so a missed wipe shows here as white outside
  // the text cells.
  EXPECT_EQ(count(1, layout.top + 1, W - 1, H - 1, white), text);
  // The plan above the strip is left alone.
  EXPECT_EQ(count(0, 0, W, layout.top - 1, prefill), (W + 1) * layout.top);
}

TEST_P(StripDrawing, EndsInThePlanViewport) {
  drawStatusLine("Rennbahn");
  setcolor(0);
  line(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(1, 5), 0);
  EXPECT_EQ(screenPixel(0, 5), prefill);
  EXPECT_EQ(screenPixel(1, 4), prefill);
  // Clipped to the rows above the strip and the columns inside its frame.
  line(-1, -1, W + 5, -1);
  // Viewport row viewBottom - 5 is the last visible one; one further down would hit the strip's
  // top frame line, screen row 450 on VGA.
  line(-1, layout.viewBottom - 5 + 1, W + 5, layout.viewBottom - 5 + 1);
  // The one black pixel is the dot at the viewport's corner; both lines were clipped away whole.
  EXPECT_EQ(count(0, 0, W, layout.top - 1, 0), 1);
  EXPECT_EQ(count(0, layout.top, W, layout.top, white), W + 1);
  line(-1, layout.viewBottom - 5, W + 5, layout.viewBottom - 5);
  EXPECT_EQ(count(0, layout.viewBottom, W, layout.viewBottom, 0), W - 1);
  EXPECT_EQ(screenPixel(0, layout.viewBottom), prefill);
  EXPECT_EQ(screenPixel(W, layout.viewBottom), prefill);
}

TEST_P(StripDrawing, LaneBoxesSitOverTheEndsOfTheStrip) {
  drawStatusLine("Rennbahn");
  drawLaneBox("-Warten-", 0, 12);
  drawLaneBox("Demo", 1, 14);
  expectFrame(0, layout.boxRight[0], white);
  expectFrame(layout.boxLeft[1], W, white);
  // Box texts in their own colours, folded in a two-colour mode.
  const int red = displayInfo.monoRule ? white : 12;
  const int yellow = displayInfo.monoRule ? white : 14;
  EXPECT_GT(count(1, layout.textRow, layout.boxRight[0] - 1, layout.textRow + 7, red), 20);
  EXPECT_GT(count(layout.boxLeft[1] + 1, layout.textRow, W - 1, layout.textRow + 7, yellow), 20);
  // The status text between the boxes stays.
  EXPECT_GT(count(layout.boxRight[0] + 1, layout.textRow, layout.boxLeft[1] - 1, layout.textRow + 7, white), 40);
}

TEST_P(StripDrawing, StatusLineWipesTheLaneBoxes) {
  drawLaneBox("FAHREN", 0, 10);
  drawLaneBox("Runde 3", 1, 11);
  drawStatusLine("Rennbahn");
  // Columns up to boxRight + 1 take in the box's right frame line, which must be gone too.
  EXPECT_EQ(count(1, layout.top + 1, layout.boxRight[0] + 1, H - 1, 0),
            (layout.boxRight[0] + 1) * (H - layout.top - 1));
  EXPECT_EQ(count(layout.boxLeft[1] - 1, layout.top + 1, W - 1, H - 1, 0),
            (W - layout.boxLeft[1] + 1) * (H - layout.top - 1));
}

TEST_P(StripDrawing, FramesInXorModeLoseOnlyTheirCorners) {
  drawStatusLine("Rennbahn");
  setwritemode(WRITE_XOR);
  // The empty text leaves plain background inside the frame, which the last count relies on.
  drawLaneBox("", 1, 14);
  const int left = layout.boxLeft[1];
  // Neighbouring sides share their corner, so XOR draws it twice and white ^ white gives 0; the
  // other frame pixels are drawn once and stay white.
  for (int x : {left, W})
    for (int y : {static_cast<int>(layout.top), H}) EXPECT_EQ(screenPixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(screenPixel(left + 1, layout.top), white);
  EXPECT_EQ(screenPixel(left, layout.top + 1), white);
  EXPECT_EQ(screenPixel(W, H - 1), white);
  EXPECT_EQ(count(left + 1, layout.top + 1, W - 1, H - 1, 0), (W - left - 1) * (H - layout.top - 1));
  setwritemode(WRITE_COPY);
}

INSTANTIATE_TEST_SUITE_P(Modes, StripDrawing, ::testing::Values('v', 'c', 'h'),
                         [](const ::testing::TestParamInfo<char>& param) {
                           return param.param == 'v'   ? std::string("VGA")
                                  : param.param == 'c' ? std::string("CGA")
                                                       : std::string("Hercules");
                         });

}  // namespace
