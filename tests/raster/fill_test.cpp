// Bars, filled polygons and flood fills.
#include <climits>
#include <utility>

#include "graphics_fixture.h"
#include "raster/graphics_state.h"
#include "raster/screen.h"

namespace {

int countColour(int colour, int left = 0, int top = 0, int right = -1, int bottom = -1) {
  if (right < 0) right = screenWidth() - 1;
  if (bottom < 0) bottom = screenHeight() - 1;
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += screenPixel(x, y) == colour;
  return n;
}

TEST_F(HeadlessVga, BarFillsInclusiveBoundsWithCornersInAnyOrder) {
  setfillstyle(FILL_SOLID, 2);
  setcolor(15);
  bar(30, 40, 10, 20);  // first corner bottom right
  EXPECT_EQ(countColour(2), 21 * 21);
  EXPECT_EQ(screenPixel(10, 20), 2);
  EXPECT_EQ(screenPixel(30, 40), 2);
  EXPECT_EQ(screenPixel(31, 40), 0);
  EXPECT_EQ(countColour(15), 0);  // no outline
  bar(50, 20, 60, 10);
  EXPECT_EQ(countColour(2), 21 * 21 + 11 * 11);
}

TEST_F(HeadlessVga, BarIgnoresXorAndEmptyFillIsTheBackground) {
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 99, 99);
  setwritemode(WRITE_XOR);
  bar(0, 0, 99, 99);
  EXPECT_EQ(countColour(2), 100 * 100);
  setfillstyle(FILL_EMPTY, 14);
  bar(10, 10, 19, 19);
  EXPECT_EQ(countColour(0, 0, 0, 99, 99), 100);
  EXPECT_EQ(screenPixel(10, 10), 0);
  EXPECT_EQ(screenPixel(19, 19), 0);
}

TEST_F(HeadlessVga, BarIsClippedToTheViewportAndOffsetByIt) {
  setviewport(100, 100, 149, 129, 1);
  setfillstyle(FILL_SOLID, 4);
  bar(-50, -50, 1000, 1000);
  EXPECT_EQ(countColour(4), 50 * 30);
  EXPECT_EQ(screenPixel(100, 100), 4);
  EXPECT_EQ(screenPixel(149, 129), 4);
  EXPECT_EQ(screenPixel(150, 129), 0);
  cleardevice();
  bar(0, 0, 0, 0);
  EXPECT_EQ(screenPixel(100, 100), 4);
  EXPECT_EQ(countColour(4), 1);
}

TEST_F(HeadlessVga, FillpolyFillsAndOutlinesInTheCurrentColour) {
  setfillstyle(FILL_SOLID, 2);
  setcolor(0);
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 99, 99);  // a plate to draw on
  setfillstyle(FILL_SOLID, 1);
  setcolor(1);
  const int square[] = {10, 10, 30, 10, 30, 30, 10, 30, 10, 10};
  fillpoly(5, square);
  EXPECT_EQ(countColour(1, 0, 0, 99, 99), 21 * 21);
  EXPECT_EQ(screenPixel(9, 10), 2);
  EXPECT_EQ(screenPixel(31, 30), 2);
}

TEST_F(HeadlessVga, FillpolyOutlineFollowsLineStyleAndFillTheFillColour) {
  setcolor(15);
  setfillstyle(FILL_SOLID, 4);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  const int quad[] = {100, 100, 160, 110, 150, 170, 95, 150};
  fillpoly(4, quad);
  EXPECT_EQ(screenPixel(130, 130), 4);   // inside
  EXPECT_EQ(screenPixel(130, 105), 15);  // on the first edge
  EXPECT_EQ(screenPixel(130, 104), 15);  // thick: the rows beside it too
  EXPECT_EQ(screenPixel(130, 106), 15);
  EXPECT_EQ(screenPixel(130, 103), 0);
  EXPECT_EQ(screenPixel(130, 107), 4);
}

TEST_F(HeadlessVga, FillpolyOfADegenerateQuadrilateralDrawsItsLine) {
  // A straight of length 0 gives four corners on one line.
  setcolor(15);
  setfillstyle(FILL_SOLID, 15);
  const int flat[] = {50, 40, 50, 40, 50, 60, 50, 60};
  fillpoly(4, flat);
  EXPECT_EQ(countColour(15), 21);
}

// A closed outline of one-pixel lines.
void diamond(int cx, int cy, int r, int colour) {
  setcolor(colour);
  line(cx, cy - r, cx + r, cy);
  line(cx + r, cy, cx, cy + r);
  line(cx, cy + r, cx - r, cy);
  line(cx - r, cy, cx, cy - r);
}

TEST_F(HeadlessVga, FloodfillStopsAtADiagonalOutline) {
  diamond(100, 100, 30, 15);
  setfillstyle(FILL_SOLID, 4);
  floodfill(100, 100, 15);
  EXPECT_GT(countColour(4), 1500);
  // Not a single pixel outside the diamond.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (std::abs(x - 100) + std::abs(y - 100) > 30) {
        ASSERT_NE(screenPixel(x, y), 4) << x << "," << y;
      }
    }
}

TEST_F(HeadlessVga, FloodfillFromABorderPixelFillsNothing) {
  diamond(100, 100, 30, 15);
  const std::vector<uint8_t> before = screenPixels();
  setfillstyle(FILL_SOLID, 4);
  floodfill(100, 70, 15);
  EXPECT_EQ(screenPixels(), before);
}

TEST_F(HeadlessVga, FloodfillStopsOnlyAtTheBorderColour) {
  diamond(100, 100, 30, 15);
  diamond(100, 100, 10, 3);  // another colour inside: filled over
  setfillstyle(FILL_SOLID, 4);
  floodfill(100, 100, 15);
  EXPECT_EQ(screenPixel(100, 90), 4);
  EXPECT_EQ(screenPixel(100, 70), 15);
}

struct EdgeCase {
  const char* name;
  int left, top, right, bottom;  // outline rectangle, touching an edge
};

class FloodfillAtTheEdges : public HeadlessVga, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(FloodfillAtTheEdges, FillsUpToTheScreenEdgeAndNoFurther) {
  const EdgeCase& c = GetParam();
  setcolor(15);
  rectangle(c.left, c.top, c.right, c.bottom);
  setfillstyle(FILL_SOLID, 4);
  floodfill((c.left + c.right) / 2, (c.top + c.bottom) / 2, 15);
  // The open side lies beyond the screen: the fill reaches the edge and
  // covers exactly the visible inside of the rectangle.
  const int cl = std::max(c.left + 1, 0);
  const int ct = std::max(c.top + 1, 0);
  const int cr = std::min(c.right - 1, 639);
  const int cb = std::min(c.bottom - 1, 479);
  EXPECT_EQ(countColour(4), (cr - cl + 1) * (cb - ct + 1));
  EXPECT_EQ(countColour(4, cl, ct, cr, cb), (cr - cl + 1) * (cb - ct + 1));
}

TEST_P(FloodfillAtTheEdges, FillsUpToTheViewportEdgeAndNoFurther) {
  const EdgeCase& c = GetParam();
  // The same rectangle in a viewport whose edge it crosses.
  setviewport(200, 100, 439, 339, 1);
  const int vw = 240;
  const int vh = 240;
  auto scale = [](int v, int from, int to) { return v * to / from; };
  const int l = c.left < 0 ? -5 : scale(c.left, 640, vw);
  const int t = c.top < 0 ? -5 : scale(c.top, 480, vh);
  const int r = c.right > 639 ? vw + 4 : scale(c.right, 640, vw);
  const int b = c.bottom > 479 ? vh + 4 : scale(c.bottom, 480, vh);
  setcolor(15);
  rectangle(l, t, r, b);
  setfillstyle(FILL_SOLID, 4);
  floodfill((l + r) / 2, (t + b) / 2, 15);
  const int cl = std::max(l + 1, 0);
  const int ct = std::max(t + 1, 0);
  const int cr = std::min(r - 1, vw - 1);
  const int cb = std::min(b - 1, vh - 1);
  EXPECT_EQ(countColour(4), (cr - cl + 1) * (cb - ct + 1));
  EXPECT_EQ(countColour(4, 200 + cl, 100 + ct, 200 + cr, 100 + cb), (cr - cl + 1) * (cb - ct + 1));
}

INSTANTIATE_TEST_SUITE_P(Edges, FloodfillAtTheEdges,
                         ::testing::Values(EdgeCase{"Left", -10, 100, 50, 200}, EdgeCase{"Right", 600, 100, 650, 200},
                                           EdgeCase{"Top", 100, -10, 200, 50}, EdgeCase{"Bottom", 100, 450, 200, 490},
                                           EdgeCase{"TopLeftCorner", -10, -10, 40, 40},
                                           EdgeCase{"BottomRightCorner", 600, 440, 650, 490}),
                         [](const auto& param) { return param.param.name; });

TEST_F(HeadlessVga, FloodfillWithoutClippingUsesTheWholeScreen) {
  setviewport(100, 100, 199, 199, 0);
  setfillstyle(FILL_SOLID, 5);
  floodfill(0, 0, 15);
  EXPECT_EQ(countColour(5), 640 * 480);
}

TEST_F(HeadlessVga, FloodfillWithTheBorderColourAsFillEnds) {
  diamond(100, 100, 20, 15);
  setfillstyle(FILL_SOLID, 15);
  floodfill(100, 100, 15);
  EXPECT_EQ(screenPixel(100, 100), 15);
  EXPECT_EQ(screenPixel(100, 130), 0);
}

TEST_F(HeadlessVga, FloodfillOfTheWholeScreenFromOutsideTheViewportDoesNothing) {
  setviewport(100, 100, 199, 199, 1);
  setfillstyle(FILL_SOLID, 5);
  floodfill(-1, 0, 15);
  floodfill(100, 0, 15);
  EXPECT_EQ(countColour(5), 0);
  floodfill(0, 0, 15);
  EXPECT_EQ(countColour(5), 100 * 100);
}

// floodfillWithin: the fill of floodfill, or nothing when the region reaches
// outside the rectangle.
struct WithinCase {
  const char* name;
  int left, top, right, bottom;  // the rectangle, viewport pixels
  int expected;
};

class FloodfillWithin : public HeadlessVga, public ::testing::WithParamInterface<WithinCase> {};

TEST_P(FloodfillWithin, FillsAsFloodfillOnlyWhenTheRegionStaysInside) {
  const WithinCase& c = GetParam();
  // A diamond in a viewport away from the screen's corner: its inside spans
  // columns and rows 71..129 of the viewport.
  setviewport(40, 30, 339, 279, 1);
  diamond(100, 100, 30, 15);
  setfillstyle(FILL_SOLID, 4);
  const std::vector<uint8_t> outlined = screenPixels();
  floodfill(100, 100, 15);
  const std::vector<uint8_t> filled = screenPixels();
  ASSERT_NE(filled, outlined);

  setfillstyle(FILL_SOLID, 0);
  bar(0, 0, 299, 249);
  diamond(100, 100, 30, 15);
  ASSERT_EQ(screenPixels(), outlined);
  setfillstyle(FILL_SOLID, 4);
  EXPECT_EQ(floodfillWithin(100, 100, 15, c.left, c.top, c.right, c.bottom), c.expected);
  EXPECT_EQ(screenPixels(), c.expected == FLOOD_FILLED ? filled : outlined)
      << describeDifferences(screenPixels(), c.expected == FLOOD_FILLED ? filled : outlined);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, FloodfillWithin,
    ::testing::Values(WithinCase{"AroundTheOutline", 70, 70, 130, 130, FLOOD_FILLED},
                      WithinCase{"JustTheInside", 71, 71, 129, 129, FLOOD_FILLED},
                      WithinCase{"CornersInAnyOrder", 129, 129, 71, 71, FLOOD_FILLED},
                      WithinCase{"BeyondTheScreen", INT_MIN, INT_MIN, INT_MAX, INT_MAX, FLOOD_FILLED},
                      WithinCase{"OneColumnShortLeft", 72, 71, 129, 129, FLOOD_ESCAPES},
                      WithinCase{"OneRowShortBottom", 71, 71, 129, 128, FLOOD_ESCAPES},
                      WithinCase{"AroundTheSeedOnly", 100, 100, 100, 100, FLOOD_ESCAPES},
                      WithinCase{"AwayFromTheSeed", 200, 200, 250, 250, FLOOD_ESCAPES},
                      WithinCase{"OffTheScreen", INT_MIN, INT_MIN, INT_MIN + 5, INT_MIN + 5, FLOOD_ESCAPES}),
    [](const auto& param) { return param.param.name; });

TEST_F(HeadlessVga, FloodfillWithinOfAnOpenRegionFillsNothing) {
  // The seed outside the outline: its region is the rest of the screen.
  diamond(100, 100, 30, 15);
  const std::vector<uint8_t> before = screenPixels();
  setfillstyle(FILL_SOLID, 4);
  EXPECT_EQ(floodfillWithin(60, 100, 15, 0, 0, 200, 200), FLOOD_ESCAPES);
  EXPECT_EQ(screenPixels(), before);
  // The whole screen as the rectangle: the fill of floodfill.
  EXPECT_EQ(floodfillWithin(60, 100, 15, 0, 0, 639, 479), FLOOD_FILLED);
  const std::vector<uint8_t> within = screenPixels();
  cleardevice();
  diamond(100, 100, 30, 15);
  floodfill(60, 100, 15);
  EXPECT_EQ(within, screenPixels());
  EXPECT_EQ(screenPixel(100, 100), 0);
}

TEST_F(HeadlessVga, FloodfillWithinWithoutARegionFillsNothing) {
  diamond(100, 100, 30, 15);
  setviewport(50, 50, 199, 199, 1);
  const std::vector<uint8_t> before = screenPixels();
  setfillstyle(FILL_SOLID, 4);
  EXPECT_EQ(floodfillWithin(50, 20, 15, 0, 0, 149, 149), FLOOD_NOTHING);    // a border pixel
  EXPECT_EQ(floodfillWithin(-1, 50, 15, -10, 0, 149, 149), FLOOD_NOTHING);  // outside the viewport
  EXPECT_EQ(floodfillWithin(150, 50, 15, 0, 0, 200, 149), FLOOD_NOTHING);
  EXPECT_EQ(screenPixels(), before);
  closegraph();
  EXPECT_EQ(floodfillWithin(50, 50, 15, 0, 0, 149, 149), FLOOD_NOTHING);  // graphics closed
}

TEST_F(HeadlessVga, FloodfillWithinCountsOnlyTheClippedRegion) {
  // A rectangle open beyond the viewport's right edge: clipped, its inside
  // ends at the viewport, so a rectangle up to that edge holds it.
  setviewport(100, 100, 199, 199, 1);
  setcolor(15);
  rectangle(20, 20, 150, 60);
  setfillstyle(FILL_SOLID, 4);
  EXPECT_EQ(floodfillWithin(50, 40, 15, 21, 21, 98, 59), FLOOD_ESCAPES);
  EXPECT_EQ(countColour(4), 0);
  EXPECT_EQ(floodfillWithin(50, 40, 15, 21, 21, 99, 59), FLOOD_FILLED);
  EXPECT_EQ(countColour(4), 79 * 39);
  EXPECT_EQ(countColour(4, 121, 121, 199, 159), 79 * 39);

  // Without clipping the same region runs on to the rectangle's far side.
  cleardevice();
  setviewport(100, 100, 199, 199, 0);
  rectangle(20, 20, 150, 60);
  setfillstyle(FILL_SOLID, 4);
  EXPECT_EQ(floodfillWithin(50, 40, 15, 21, 21, 99, 59), FLOOD_ESCAPES);
  EXPECT_EQ(countColour(4), 0);
  EXPECT_EQ(floodfillWithin(50, 40, 15, 21, 21, 149, 59), FLOOD_FILLED);
  EXPECT_EQ(countColour(4), 129 * 39);
}

}  // namespace

// The region a boundary fill must find, pixel by pixel as the definition
// says: the 4-connected non-border pixels of the clip that hold the seed
// (screen pixels). Nothing when the seed is a border pixel or outside the
// clip; "escapes" when a region pixel lies outside the limit.
struct ExpectedFill {
  int result = FLOOD_NOTHING;
  std::vector<uint8_t> pixels;
};

ExpectedFill referenceFill(std::vector<uint8_t> pixels, int width, int height, int seedX, int seedY, int border,
                           int fill, int clipL, int clipT, int clipR, int clipB, int limL, int limT, int limR,
                           int limB) {
  ExpectedFill e{FLOOD_NOTHING, pixels};
  const auto inClip = [&](int x, int y) { return x >= clipL && x <= clipR && y >= clipT && y <= clipB; };
  const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
  if (!inClip(seedX, seedY) || at(seedX, seedY) == border) return e;
  std::vector<uint8_t> seen(pixels.size(), 0);
  std::vector<std::pair<int, int>> todo{{seedX, seedY}};
  seen[static_cast<size_t>(seedY) * width + seedX] = 1;
  std::vector<std::pair<int, int>> region;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    region.push_back({x, y});
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const int nx = x + dx;
      const int ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= width || ny >= height || !inClip(nx, ny)) continue;
      uint8_t& s = seen[static_cast<size_t>(ny) * width + nx];
      if (s || at(nx, ny) == border) continue;
      s = 1;
      todo.push_back({nx, ny});
    }
  }
  for (const auto& [x, y] : region)
    if (x < limL || x > limR || y < limT || y > limB) {
      e.result = FLOOD_ESCAPES;
      return e;
    }
  for (const auto& [x, y] : region) e.pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(fill);
  e.result = FLOOD_FILLED;
  return e;
}

// Noise of border pixels makes regions of every shape: runs that fork and
// join, pockets, U-turns upwards and downwards, regions cut by the viewport
// and the limit. Each case is drawn from its own seed, so a failure names
// the picture.
TEST_F(HeadlessVga, FloodfillFindsTheRegionTheDefinitionGivesOnNoise) {
  const int w = screenWidth();
  const int h = screenHeight();
  for (unsigned round = 1; round <= 120; ++round) {
    unsigned state = round * 2654435761u;
    const auto next = [&](int n) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
    };
    setviewport(0, 0, w - 1, h - 1, 1);
    cleardevice();
    // A patch of noise (a third to three fifths border pixels: regions that
    // run through the patch and regions that are closed pockets)
    // around the middle, in two colours besides the border's.
    const int density = 30 + next(30);
    for (int y = 100; y < 300; ++y)
      for (int x = 150; x < 450; ++x) putPixel(x, y, next(100) < density ? 15 : 1 + next(2), WRITE_COPY);
    const int vl = 140 + next(60);
    const int vt = 90 + next(60);
    const int vr = vl + 60 + next(250);
    const int vb = vt + 40 + next(160);
    const bool clip = next(4) != 0;
    setviewport(vl, vt, vr, vb, clip ? 1 : 0);
    const int clipL = clip ? vl : 0;
    const int clipT = clip ? vt : 0;
    const int clipR = clip ? vr : w - 1;
    const int clipB = clip ? vb : h - 1;
    const int sx = next(vr - vl + 21) - 10;  // now and then outside the viewport
    const int sy = next(vb - vt + 21) - 10;
    const bool within = next(2) == 0;
    const int ll = sx - next(60);
    const int lt = sy - next(40);
    const int lr = sx + next(60);
    const int lb = sy + next(40);
    const std::vector<uint8_t> before = screenPixels();
    const ExpectedFill expected = within ? referenceFill(before, w, h, vl + sx, vt + sy, 15, 4, clipL, clipT, clipR,
                                                         clipB, vl + ll, vt + lt, vl + lr, vt + lb)
                                         : referenceFill(before, w, h, vl + sx, vt + sy, 15, 4, clipL, clipT, clipR,
                                                         clipB, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    setfillstyle(FILL_SOLID, 4);
    if (within)
      EXPECT_EQ(floodfillWithin(sx, sy, 15, ll, lt, lr, lb), expected.result) << "round " << round;
    else
      floodfill(sx, sy, 15);
    ASSERT_EQ(screenPixels(), expected.pixels)
        << "round " << round << ": " << describeDifferences(screenPixels(), expected.pixels);
  }
}
