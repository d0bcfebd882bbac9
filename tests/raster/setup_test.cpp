// Opening graphics: drivers, modes, sizes, aspect ratios, failures, viewport
// (without a display to open on: setup_without_display_test.cpp).
#include <string>

#include "graphics_fixture.h"
#include "raster/screen.h"

namespace {

// Opens graphics modes on a headless screen and compares what the drawing calls report with what
// the framebuffer holds. Drawing goes through viewport coordinates, while screenPixel and
// screenPixels read absolute screen positions, so a wrong origin or clip shows as a pixel in the
// wrong place. Open mode, viewport and result code are global state, so a test that opens graphics
// closes them again, either through its fixture or at its end.
TEST(GraphicsDrivers, TheFourDriversRegisterAndOthersAreRefused) {
  for (int driver : {DRIVER_EGA, DRIVER_VGA, DRIVER_CGA, DRIVER_HERCULES, DRIVER_IBM8514})
    EXPECT_GE(registerbgidriver(driver), 0) << driver;
  for (int driver : {-1, 0, 2, 4, 5, 8, 10, 99}) EXPECT_LT(registerbgidriver(driver), 0) << driver;
}

// xAspect is the horizontal aspect figure that goes with a vertical one of 10000.
struct ModeExpectation {
  ModeCase mode;
  int maxColour;
  int xAspect;
};

void PrintTo(const ModeExpectation& e, std::ostream* out) { *out << e.mode.name; }

class ProgramModes : public ::testing::TestWithParam<ModeExpectation> {
 protected:
  void TearDown() override { closegraph(); }
};

TEST_P(ProgramModes, OpenWithTheirSizeColoursAndAspect) {
  const ModeExpectation& e = GetParam();
  openHeadless(e.mode.driver, e.mode.mode);
  EXPECT_EQ(getmaxx(), e.mode.width - 1);
  EXPECT_EQ(getmaxy(), e.mode.height - 1);
  EXPECT_EQ(getmaxcolor(), e.maxColour);
  int xa = 0;
  int ya = 0;
  getaspectratio(&xa, &ya);
  EXPECT_EQ(xa, e.xAspect);
  EXPECT_EQ(ya, 10000);
  // Opened state: full-screen viewport, copy mode, black screen.
  EXPECT_EQ(screenWidth(), e.mode.width);
  EXPECT_EQ(screenPixel(e.mode.width - 1, e.mode.height - 1), 0);
  setcolor(getmaxcolor());
  // Both end points must light, which needs the viewport to reach the last column and row.
  line(0, 0, getmaxx(), getmaxy());
  EXPECT_EQ(screenPixel(0, 0), getmaxcolor());
  EXPECT_EQ(screenPixel(getmaxx(), getmaxy()), getmaxcolor());
}

TEST_P(ProgramModes, AspectMakesArcsFollowThePlanMap) {
  // Vertical radius / horizontal radius must equal the plan's vertical scale
  // over its horizontal one (the 720 x 348 mode after its known correction).
  const ModeExpectation& e = GetParam();
  openHeadless(e.mode.driver, e.mode.mode);
  int xa = 0;
  int ya = 0;
  getaspectratio(&xa, &ya);
  // The same replacement graphics_review makes: 348 * 6400 / (720 * 4800) is 0.6444, which 6444 /
  // 10000 meets and 7500 / 10000 does not.
  if (xa == 7500) xa = 6444;
  const double wanted = (e.mode.height * 6400.0) / (e.mode.width * 4800.0);
  EXPECT_NEAR(static_cast<double>(xa) / ya, wanted, 0.0001);
  // Every radius the plan uses maps to the truncated plan scale.
  for (int mm = 61; mm <= 688; ++mm) {
    const int rx = mm * e.mode.width / 6400;
    // The small addend keeps a product that should be whole, such as 12 * 5/12, from being
    // truncated one too low.
    const int exact = static_cast<int>(rx * wanted + 1e-9);
    // Integer arithmetic with the rounded 6444 may fall one short: for 400 mm rx is 45, 45 * 6444
    // / 10000 gives 28, and the exact scale gives 29.
    EXPECT_NEAR(rx * xa / ya, exact, e.mode.driver == DRIVER_HERCULES ? 1 : 0) << mm;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ProgramModes,
                         ::testing::Values(ModeExpectation{PROGRAM_MODES[0], 15, 10000},
                                           ModeExpectation{PROGRAM_MODES[1], 1, 4167},
                                           ModeExpectation{PROGRAM_MODES[2], 1, 7500}),
                         [](const auto& param) { return param.param.mode.name; });

TEST(GraphicsOpen, DetectionFindsVgaWhenHeadless) {
  screenUseHeadless(true);
  int driver = -99;
  int mode = -99;
  detectgraph(&driver, &mode);
  EXPECT_EQ(driver, DRIVER_VGA);
  EXPECT_EQ(mode, MODE_VGA_640x480);
  driver = DRIVER_DETECT;
  mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), GRAPH_OK);
  EXPECT_EQ(driver, DRIVER_VGA);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxcolor(), 15);
  closegraph();
}

TEST(GraphicsOpen, UnknownDriversAndModesFail) {
  screenUseHeadless(true);
  struct Case {
    int driver, mode;
  } cases[] = {{DRIVER_VGA, 7}, {DRIVER_CGA, 0}, {DRIVER_HERCULES, 1}, {42, 0}, {DRIVER_IBM8514, 0}};
  for (const Case& c : cases) {
    int d = c.driver;
    int m = c.mode;
    initgraph(&d, &m, "");
    // Reading the result resets it, so the code is kept for the three checks below.
    const int code = graphresult();
    EXPECT_LT(code, 0) << c.driver << "/" << c.mode;
    EXPECT_EQ(d, code);
    EXPECT_STRNE(grapherrormsg(code), grapherrormsg(GRAPH_OK));
  }
}

TEST_F(HeadlessVga, ViewportMovesTheOriginAndClips) {
  setviewport(1, 5, 638, 449, 1);
  setcolor(15);
  line(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(1, 5), 15);
  // With the origin at (1, 5) these two lines fall on screen columns 0 and 639, one pixel outside
  // the viewport on either side.
  line(-1, -1, -1, 500);
  line(638, 0, 638, 460);
  for (int y = 0; y < 480; ++y) {
    EXPECT_EQ(screenPixel(0, y), 0);
    EXPECT_EQ(screenPixel(639, y), 0);
  }
  EXPECT_EQ(screenPixel(639 - 1, 5), 0);  // x 638 is outside: the viewport is 638 wide
  EXPECT_EQ(screenPixel(1, 450), 0);
}

TEST_F(HeadlessVga, ViewportWithoutClippingStillKeepsToTheScreen) {
  setviewport(100, 100, 120, 120, 0);
  setcolor(15);
  line(-200, 0, 1000, 0);
  EXPECT_EQ(screenPixel(0, 100), 15);
  EXPECT_EQ(screenPixel(639, 100), 15);
}

TEST_F(HeadlessVga, ViewportOutsideTheScreenIsRefused) {
  setviewport(10, 10, 700, 20, 1);
  EXPECT_EQ(graphresult(), GRAPH_ERROR);
  // Left is greater than right here. The previous graphresult call reset the code, so the next one
  // reports this call alone.
  setviewport(30, 10, 20, 20, 1);
  EXPECT_EQ(graphresult(), GRAPH_ERROR);
  setcolor(15);
  line(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(0, 0), 15);  // the old, full-screen viewport stays
}

TEST_F(HeadlessVga, CleardeviceClearsTheWholeScreenAndKeepsTheViewport) {
  setfillstyle(FILL_SOLID, 3);
  bar(0, 0, 639, 479);
  setviewport(100, 100, 200, 200, 1);
  cleardevice();
  EXPECT_EQ(screenPixels(), std::vector<uint8_t>(640 * 480, 0));
  setcolor(15);
  line(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(100, 100), 15);
}

TEST_F(HeadlessVga, ColoursAreIndicesMaskedToTheMode) {
  setcolor(14);
  EXPECT_EQ(getcolor(), 14);
  // The fixture opened VGA, so it is closed before CGA opens; TearDown then closes the CGA mode.
  closegraph();
  openHeadless(DRIVER_CGA, MODE_CGA_640x200);
  setcolor(1);
  setwritemode(WRITE_XOR);
  // XOR with colour 1 toggles the pixel: 0 becomes 1, the second line brings back 0, the third
  // leaves 1.
  line(0, 0, 9, 0);
  line(0, 0, 9, 0);
  EXPECT_EQ(screenPixel(5, 0), 0);
  line(0, 0, 9, 0);
  EXPECT_EQ(screenPixel(5, 0), 1);
}

TEST_F(HeadlessVga, ClosegraphEndsDrawingButKeepsThePictureReadable) {
  setcolor(15);
  line(0, 0, 10, 0);
  closegraph();
  // Drawn after closing, so row 1 must stay black while row 0 keeps its line. TearDown closes a
  // second time.
  line(0, 1, 10, 1);
  EXPECT_EQ(screenPixel(5, 0), 15);
  EXPECT_EQ(screenPixel(5, 1), 0);
}

}  // namespace
