// Lines and rectangles: every pixel once, XOR restores, clipping is exact.
#include <random>
#include <set>
#include <utility>

#include "graphics_fixture.h"
#include "raster/screen.h"

namespace {

// Draws lines and rectangles on a headless 640 x 480 screen and judges them by the pixels they
// leave. The parameterised tests run once per thickness over pseudo-random lines and compare
// whole-screen snapshots, so one wrong pixel fails them. The later tests use small shapes whose
// lit pixels can be counted by hand. Colour, write mode, line style and viewport stay in force
// from one call to the next, so the order of set-up and drawing calls matters.
struct RandomLine {
  int x1, y1, x2, y2;
};

// Lines of every slope, many of them reaching far beyond the screen.
std::vector<RandomLine> randomLines(unsigned seed, int count) {
  // The seed alone decides the sequence, so a failing line comes back on the next run with the
  // same standard library.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> wide(-200, 900);
  std::uniform_int_distribution<int> shortStep(-12, 12);
  std::vector<RandomLine> lines;
  for (int i = 0; i < count; ++i) {
    const int x1 = wide(rng);
    const int y1 = wide(rng);
    // Every third line moves at most 12 pixels in either direction and may shrink to a single
    // point; the others join two independent ends.
    if (i % 3 == 0)
      lines.push_back({x1, y1, x1 + shortStep(rng), y1 + shortStep(rng)});
    else
      lines.push_back({x1, y1, wide(rng), wide(rng)});
  }
  return lines;
}

class LineProperties : public HeadlessVga, public ::testing::WithParamInterface<int> {};

TEST_P(LineProperties, XorTwiceRestoresEveryPixelClippedOrNot) {
  const int thickness = GetParam();
  // A busy background, so that a pixel drawn an even number of times shows.
  setfillstyle(FILL_SOLID, 6);
  bar(0, 0, 639, 479);
  setfillstyle(FILL_SOLID, 9);
  bar(100, 50, 500, 400);
  setwritemode(WRITE_XOR);
  setlinestyle(LINE_SOLID, 0, thickness);
  setcolor(13);
  const std::vector<uint8_t> before = screenPixels();
  int index = 0;
  for (const RandomLine& l : randomLines(7u + thickness, 400)) {
    const bool clipped = index++ % 2 == 0;
    if (clipped)
      setviewport(37, 21, 411, 300, 1);
    else
      setviewport(0, 0, 639, 479, 1);
    line(l.x1, l.y1, l.x2, l.y2);
    line(l.x1, l.y1, l.x2, l.y2);
    // The snapshot is never renewed, so each pair of draws must restore the screen for the next.
    // The assertion ends the test at the first difference, before later lines could start from a
    // damaged background.
    ASSERT_EQ(screenPixels(), before) << "line " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2
                                      << (clipped ? " clipped" : "") << describeDifferences(before, screenPixels());
  }
}

TEST_P(LineProperties, EachPixelIsTouchedExactlyOnce) {
  const int thickness = GetParam();
  setlinestyle(LINE_SOLID, 0, thickness);
  setcolor(1);
  for (const RandomLine& l : randomLines(99u + thickness, 150)) {
    // Drawn once in XOR on black, a pixel touched twice would stay black
    // where the copy drawing lights it.
    cleardevice();
    setwritemode(WRITE_COPY);
    line(l.x1, l.y1, l.x2, l.y2);
    const std::vector<uint8_t> copied = screenPixels();
    cleardevice();
    setwritemode(WRITE_XOR);
    line(l.x1, l.y1, l.x2, l.y2);
    ASSERT_EQ(screenPixels(), copied) << "line " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2
                                      << describeDifferences(copied, screenPixels());
  }
}

TEST_P(LineProperties, ClippedLineLightsExactlyTheUnclippedPixelsInsideTheViewport) {
  const int thickness = GetParam();
  setlinestyle(LINE_SOLID, 0, thickness);
  setcolor(15);
  const int left = 150;
  const int top = 90;
  const int right = 420;
  const int bottom = 333;
  for (const RandomLine& l : randomLines(1234u + thickness, 150)) {
    // The same line on the whole screen, shifted by the viewport's corner.
    cleardevice();
    setviewport(0, 0, 639, 479, 1);
    // Point (0, 0) of the viewport is screen point (150, 90), hence the shift. A clipper that cut
    // the ends first and then stepped from the rounded cut points could light different pixels
    // inside, which the comparison would show.
    line(l.x1 + left, l.y1 + top, l.x2 + left, l.y2 + top);
    std::vector<uint8_t> expected = screenPixels();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        if (x < left || x > right || y < top || y > bottom) expected[static_cast<size_t>(y) * 640 + x] = 0;
    cleardevice();
    setviewport(left, top, right, bottom, 1);
    line(l.x1, l.y1, l.x2, l.y2);
    ASSERT_EQ(screenPixels(), expected) << "line " << l.x1 << "," << l.y1 << " - " << l.x2 << "," << l.y2
                                        << describeDifferences(expected, screenPixels());
  }
}

INSTANTIATE_TEST_SUITE_P(Thickness, LineProperties, ::testing::Values(THICKNESS_NORMAL, THICKNESS_THICK),
                         [](const auto& param) { return param.param == THICKNESS_THICK ? "Thick" : "Thin"; });

// Collects screen coordinates, not viewport ones, of all pixels whose index is not 0, whatever
// their colour.
std::set<std::pair<int, int>> litPixels() {
  std::set<std::pair<int, int>> lit;
  for (int y = 0; y < screenHeight(); ++y)
    for (int x = 0; x < screenWidth(); ++x)
      if (screenPixel(x, y) != 0) lit.insert({x, y});
  return lit;
}

TEST_F(HeadlessVga, ThinLineRunsFromEndToEndWithOnePixelPerStep) {
  setcolor(15);
  // The line is 20 wide and 5 high, so x is the stepping axis: columns 10 to 30, both ends
  // included, make 21 pixels.
  line(10, 20, 30, 25);
  const auto lit = litPixels();
  EXPECT_EQ(lit.size(), 21u);  // one pixel per column
  EXPECT_TRUE(lit.count({10, 20}));
  EXPECT_TRUE(lit.count({30, 25}));
  cleardevice();
  // A line of no length still lights its one point.
  line(5, 5, 5, 5);
  EXPECT_EQ(litPixels(), (std::set<std::pair<int, int>>{{5, 5}}));
}

TEST_F(HeadlessVga, ThickLineIsThreePixelsAcrossItsMajorAxis) {
  setcolor(15);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  line(10, 20, 20, 20);
  const auto flat = litPixels();
  // Columns 10 to 20 are 11 steps, each 3 pixels high: 33.
  EXPECT_EQ(flat.size(), 33u);
  EXPECT_TRUE(flat.count({10, 19}) && flat.count({10, 21}) && flat.count({20, 19}) && flat.count({20, 21}));
  cleardevice();
  line(50, 10, 52, 30);  // steep: widened sideways
  const auto steep = litPixels();
  // Rows 10 to 30 are 21 steps, each 3 pixels wide: 63.
  EXPECT_EQ(steep.size(), 63u);
  EXPECT_TRUE(steep.count({49, 10}) && steep.count({51, 10}) && steep.count({51, 30}) && steep.count({53, 30}));
}

TEST_F(HeadlessVga, LineUsesTheCurrentColourAndCopyOverwrites) {
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 20, 20);
  setcolor(14);
  line(0, 10, 20, 10);
  EXPECT_EQ(screenPixel(5, 10), 14);
  setwritemode(WRITE_XOR);
  line(0, 10, 20, 10);
  EXPECT_EQ(screenPixel(5, 10), 0);  // 14 XOR 14
  line(0, 12, 20, 12);
  // Row 12 still holds the bar's 2, so XOR gives 12; row 10 had lost its 2 to the copied line.
  EXPECT_EQ(screenPixel(5, 12), 14 ^ 2);
}

TEST_F(HeadlessVga, RectangleIsFourLinesSoXorCornersReturnToTheBackground) {
  setcolor(15);
  rectangle(10, 10, 30, 20);
  EXPECT_EQ(screenPixel(10, 10), 15);
  EXPECT_EQ(screenPixel(30, 20), 15);
  EXPECT_EQ(screenPixel(20, 10), 15);
  EXPECT_EQ(screenPixel(30, 15), 15);
  EXPECT_EQ(screenPixel(20, 15), 0);  // no fill
  EXPECT_EQ(screenPixel(31, 20), 0);  // inclusive, not beyond
  cleardevice();
  setwritemode(WRITE_XOR);
  rectangle(10, 10, 30, 20);
  // Two sides meet at each corner, so it is drawn twice: 15 XOR 15 is 0.
  for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {30, 20}, {10, 20}})
    EXPECT_EQ(screenPixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(screenPixel(20, 10), 15);
  EXPECT_EQ(screenPixel(10, 15), 15);
  // Without the corners, a horizontal side keeps x 11 to 29 and a vertical one y 11 to 19.
  EXPECT_EQ(litPixels().size(), 2u * 19 + 2u * 9);
}

TEST_F(HeadlessVga, LinesFarBeyondTheScreenAreClippedWithoutWrapping) {
  setcolor(15);
  // The ends lie 4,000,000,000 apart, more than a 32-bit int holds, so the clipping arithmetic has
  // to be wider than its arguments.
  line(-2000000000, 5, 2000000000, 5);
  EXPECT_EQ(screenPixel(0, 5), 15);
  EXPECT_EQ(screenPixel(639, 5), 15);
  cleardevice();
  line(2147483000, 100, 2147483647, 100);
  EXPECT_TRUE(litPixels().empty());
}

}  // namespace
