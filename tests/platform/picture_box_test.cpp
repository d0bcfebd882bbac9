// The picture's box in an output, the rule the window and the page share:
// 4:3 and centred, snapped to whole multiples of the mode's width only when
// that keeps nine tenths of the width; shown smoothly only when shrunk.
#include <gtest/gtest.h>

#include "platform/picture_box.h"

namespace {

// A modeWidth of 0 gives no width to snap to, so the expected box is then the plain 4:3 fit.
struct BoxCase {
  const char* what;
  int outW, outH, modeWidth;
  PictureBox box;
};

// The expected width starts as the smaller of outW and outH * 4 / 3, then drops to the largest
// multiple of modeWidth if that keeps enough. At 1422 x 1100, 1280 * 10 = 12800 reaches 1422 * 9 =
// 12798, so the box snaps; at 1423 the bound is 12807 and it stays. Odd leftovers round down:
// (1100 - 1067) / 2 gives y = 16.
const BoxCase CASES[] = {
    {"a whole multiple fits as it is", 1280, 960, 640, {0, 0, 1280, 960}},
    {"a wide output is filled in height and centred", 1920, 1080, 640, {240, 0, 1440, 1080}},
    {"snapped when a tenth or less is lost", 1400, 1050, 640, {60, 45, 1280, 960}},
    {"exactly nine tenths: snapped", 1600, 1200, 720, {80, 60, 1440, 1080}},
    {"just within nine tenths: snapped", 1422, 1100, 640, {71, 70, 1280, 960}},
    {"just beyond nine tenths: kept", 1423, 1100, 640, {0, 16, 1423, 1067}},
    {"kept when snapping would lose more", 1000, 1000, 720, {0, 125, 1000, 750}},
    {"smaller than the mode: never snapped", 600, 450, 640, {0, 0, 600, 450}},
    {"a tall output is filled in width", 800, 1000, 0, {0, 200, 800, 600}},
};

TEST(PictureBoxTest, FitsFourByThreeAndSnapsOnlyWhenLittleIsLost) {
  for (const BoxCase& c : CASES) {
    const PictureBox box = pictureBox(c.outW, c.outH, c.modeWidth);
    EXPECT_EQ(box.x, c.box.x) << c.what;
    EXPECT_EQ(box.y, c.box.y) << c.what;
    EXPECT_EQ(box.width, c.box.width) << c.what;
    EXPECT_EQ(box.height, c.box.height) << c.what;
  }
}

struct SmoothCase {
  const char* what;
  int outW, outH, modeWidth, modeHeight;
  bool smooth;
};

// The box decides, not the output: 800 x 470 holds a box only 626 wide, narrower than the mode's
// 640 columns.
const SmoothCase SMOOTH_CASES[] = {
    {"a whole multiple: pixel for pixel", 1280, 960, 640, 480, false},
    {"enlarged by 1.59: pixel for pixel", 1018, 764, 640, 400, false},
    {"as large as the mode: pixel for pixel", 640, 480, 640, 480, false},
    {"a little narrower: smooth", 618, 464, 640, 400, true},
    {"wide enough but too low: smooth", 800, 470, 640, 480, true},
    {"a phone's width: smooth", 390, 844, 720, 348, true},
    {"the low CGA lines enlarged, its columns not: smooth", 600, 450, 640, 200, true},
};

TEST(PictureBoxTest, SmoothOnlyWhenShrunkInEitherDirection) {
  for (const SmoothCase& c : SMOOTH_CASES) {
    // Taking the box from pictureBox tests the two functions together, with any snapping already
    // done.
    const PictureBox box = pictureBox(c.outW, c.outH, c.modeWidth);
    EXPECT_EQ(pictureBoxSmooth(box, c.modeWidth, c.modeHeight), c.smooth) << c.what;
  }
}

}  // namespace
