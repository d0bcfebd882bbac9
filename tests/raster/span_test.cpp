// The span path gives the same pixels as the one put-pixel, and the dirty
// box follows every write.
#include <algorithm>
#include <climits>
#include <ostream>

#include "graphics_fixture.h"
#include "raster/graphics_state.h"

namespace {

// Checks the fast row writer against the single-pixel writer, and the record of changed screen
// area against the pixels that really changed. Each span case is drawn twice on identical
// backgrounds, once with putSpan and once by walking putPixel along the row, and both the pixels
// and the dirty boxes must agree. Further tests run the drawing operations and compare the box
// with bounds found by scanning the screen. Since takeDirtyBox returns the box and empties it, it
// must be called once before the drawing under test and once after.
struct SpanCase {
  const char* name;
  int driver;
  int mode;
  int left, top, right, bottom, clip;  // the viewport
  // Relative to the viewport's corner, unlike the viewport itself; the two ends may come in either
  // order.
  int x1, x2, y;
  int colour;
  int writeMode;
};
void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }

// A background in which every index occurs, so that XOR shows.
void paintBackground() {
  // Writes the pixels directly, so the background does not depend on the writers under test. The
  // mask works because maxColour is 15 or 1, all low bits set. As 7 is odd, 16 neighbouring
  // columns run through all 16 indices.
  for (int y = 0; y < gfx.screen.height; ++y)
    for (int x = 0; x < gfx.screen.width; ++x)
      gfx.screen.pixels[static_cast<size_t>(y) * gfx.screen.width + x] =
          static_cast<uint8_t>((x * 7 + y * 3) & gfx.screen.maxColour);
}

struct Drawn {
  std::vector<uint8_t> pixels;
  DirtyBox dirty;
};

// Opens a fresh screen for every call, so both ways of drawing start from the same pixels. Draw
// runs while the mode is open and may therefore read gfx.screen.
template <typename Draw>
Drawn drawOnBackground(const SpanCase& c, Draw draw) {
  openHeadless(c.driver, c.mode);
  paintBackground();
  setviewport(c.left, c.top, c.right, c.bottom, c.clip);
  // Opening a mode marks the whole screen; unless that is discarded, both boxes would cover
  // everything and their comparison would prove nothing.
  takeDirtyBox();
  draw();
  Drawn d{screenPixels(), takeDirtyBox()};
  closegraph();
  return d;
}

class SpanPath : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanPath, WritesWhatPixelByPixelWrites) {
  const SpanCase& c = GetParam();
  const Drawn span = drawOnBackground(c, [&] { putSpan(c.x1, c.x2, c.y, c.colour, c.writeMode); });
  const Drawn pixels = drawOnBackground(c, [&] {
    // Only the columns within two pixels of the screen are walked: putPixel
    // adds in 64 bits, so every column farther out lands off the screen.
    const long long from = std::max<long long>(std::min(c.x1, c.x2), -2LL - c.left);
    // With the viewport at 300 on a 640-pixel screen, the walk runs from -302 to 342, which is
    // screen columns -2 to 642, instead of through four billion values.
    const long long to = std::min<long long>(std::max(c.x1, c.x2), 2LL + gfx.screen.width - c.left);
    for (long long x = from; x <= to; ++x) putPixel(static_cast<int>(x), c.y, c.colour, c.writeMode);
  });
  EXPECT_EQ(span.pixels, pixels.pixels) << describeDifferences(pixels.pixels, span.pixels);
  // Equal edges mean that the span marks only the part left after clipping, not the length it was
  // asked for.
  EXPECT_EQ(span.dirty.left, pixels.dirty.left);
  EXPECT_EQ(span.dirty.right, pixels.dirty.right);
  EXPECT_EQ(span.dirty.top, pixels.dirty.top);
  EXPECT_EQ(span.dirty.bottom, pixels.dirty.bottom);
}

// Several cases sit right on a limit: row 100 in a viewport from 50 to 149 is screen row 150, the
// first one below, and row 430 without clipping is 480, just off the screen. Colours 14 and 15
// differ in the lowest bit, the only one a two-colour screen can hold. The INT_MIN and INT_MAX
// cases would overflow if the viewport's corner were added in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpanPath,
    ::testing::Values(
        SpanCase{"Inside", DRIVER_VGA, MODE_VGA_640x480, 0, 0, 639, 479, 1, 10, 200, 30, 4, WRITE_COPY},
        SpanCase{"EndsReversed", DRIVER_VGA, MODE_VGA_640x480, 0, 0, 639, 479, 1, 200, 10, 30, 4, WRITE_COPY},
        SpanCase{"OnePixel", DRIVER_VGA, MODE_VGA_640x480, 0, 0, 639, 479, 1, 5, 5, 0, 9, WRITE_COPY},
        SpanCase{"ClippedBothSides", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 1, -30, 300, 20, 12, WRITE_COPY},
        SpanCase{"RowAboveTheClip", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 1, 0, 50, -1, 12, WRITE_COPY},
        SpanCase{"RowBelowTheClip", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 1, 0, 50, 100, 12, WRITE_COPY},
        SpanCase{"WhollyLeftOfTheClip", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 1, -60, -1, 5, 3, WRITE_COPY},
        SpanCase{"NoClipReachesTheScreenEdges", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 0, -500, 900, 20, 7,
                 WRITE_COPY},
        SpanCase{"NoClipRowOffTheScreen", DRIVER_VGA, MODE_VGA_640x480, 100, 50, 199, 149, 0, 0, 10, 430, 7,
                 WRITE_COPY},
        SpanCase{"XorOverEveryIndex", DRIVER_VGA, MODE_VGA_640x480, 0, 0, 639, 479, 1, 3, 600, 77, 13, WRITE_XOR},
        SpanCase{"XorClipped", DRIVER_VGA, MODE_VGA_640x480, 20, 20, 59, 59, 1, -10, 100, 39, 15, WRITE_XOR},
        SpanCase{"ColourFoldedToTwoColours", DRIVER_CGA, MODE_CGA_640x200, 0, 0, 639, 199, 1, 0, 639, 199, 14,
                 WRITE_COPY},
        SpanCase{"OddColourFoldedToWhite", DRIVER_CGA, MODE_CGA_640x200, 0, 0, 639, 199, 1, 0, 639, 0, 15, WRITE_COPY},
        SpanCase{"XorFoldedToTwoColours", DRIVER_HERCULES, MODE_HERCULES_720x348, 0, 0, 719, 347, 1, 0, 719, 347, 3,
                 WRITE_XOR},
        SpanCase{"ScreenEdgesExactly", DRIVER_HERCULES, MODE_HERCULES_720x348, 0, 0, 719, 347, 1, 0, 719, 0, 1,
                 WRITE_COPY},
        SpanCase{"FarEndsDoNotWrap", DRIVER_VGA, MODE_VGA_640x480, 300, 200, 639, 479, 0, INT_MIN, INT_MAX, 10, 6,
                 WRITE_COPY},
        SpanCase{"FarRowDoesNotWrap", DRIVER_VGA, MODE_VGA_640x480, 300, 200, 639, 479, 0, 0, 10, INT_MAX, 6,
                 WRITE_COPY},
        SpanCase{"FarNegativeRowDoesNotWrap", DRIVER_VGA, MODE_VGA_640x480, 300, 200, 639, 479, 0, 0, 10, INT_MIN, 6,
                 WRITE_COPY}),
    [](const auto& param) { return param.param.name; });

TEST_F(HeadlessVga, ANewModeAndAClearMarkTheWholeScreen) {
  DirtyBox box = takeDirtyBox();
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 639);
  EXPECT_EQ(box.bottom, 479);
  EXPECT_TRUE(dirtyBoxEmpty(takeDirtyBox()));  // taking it starts afresh
  cleardevice();
  box = takeDirtyBox();
  EXPECT_EQ(box.right, 639);
  EXPECT_EQ(box.bottom, 479);
}

// On a black screen every write below changes its pixel, so the box must
// be exactly the bounds of the changed pixels.
DirtyBox changedBounds(const std::vector<uint8_t>& before) {
  // The default box has to be the empty one, since min and max grow it from there and it is
  // returned as it is when nothing changed.
  DirtyBox box;
  const std::vector<uint8_t> now = screenPixels();
  for (int y = 0; y < gfx.screen.height; ++y)
    for (int x = 0; x < gfx.screen.width; ++x)
      if (now[static_cast<size_t>(y) * gfx.screen.width + x] != before[static_cast<size_t>(y) * gfx.screen.width + x])
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
  return box;
}

void expectBox(const DirtyBox& got, const DirtyBox& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(HeadlessVga, TheDirtyBoxHoldsExactlyWhatEachOperationWrote) {
  struct Step {
    const char* name;
    // A plain function pointer suffices because the lambdas below capture nothing.
    void (*draw)();
  };
  // Coordinates are relative to the viewport at (100, 100). The first line runs from screen column
  // 50 to 110 but may mark only 100 to 110; the bar asks for columns 280 to 500 and gets 280 to
  // 299.
  const Step steps[] = {
      {"clipped line", [] { line(-50, 5, 10, 5); }},
      {"line leaving the clip", [] { line(20, 90, 30, 130); }},
      {"arc", [] { arc(150, 30, 0, 360, 12); }},
      {"bar over the edge", [] { bar(180, 60, 400, 70); }},
      {"polygon",
       [] {
         const int points[] = {40, 40, 80, 45, 60, 80};
         fillpoly(3, points);
       }},
      {"flood fill",
       [] {
         rectangle(10, 10, 30, 30);
         setfillstyle(FILL_SOLID, 5);
         floodfill(20, 20, 15);
       }},
      {"text", [] { outtextxy(120, 50, "Rennbahn"); }},
      {"xor line",
       [] {
         setwritemode(WRITE_XOR);
         line(5, 95, 150, 95);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    cleardevice();
    // The settings are renewed for every step because some steps change them: the flood fill
    // leaves fill colour 5 behind.
    setviewport(100, 100, 299, 199, 1);
    setcolor(15);
    setwritemode(WRITE_COPY);
    setfillstyle(FILL_SOLID, 4);
    const std::vector<uint8_t> before = screenPixels();
    // cleardevice has just marked the whole screen, so that box is dropped before the step draws.
    takeDirtyBox();
    step.draw();
    const DirtyBox box = takeDirtyBox();
    EXPECT_FALSE(dirtyBoxEmpty(box));
    expectBox(box, changedBounds(before));
  }
}

TEST_F(HeadlessVga, WritesThatLandOffTheScreenMarkNothing) {
  setviewport(100, 100, 299, 199, 1);
  takeDirtyBox();
  // Being on the screen is not enough: these points are screen pixels 50 to 90, but outside the
  // clipping viewport, as are the bar from column 400 and the flood fill's start at (95, 105).
  line(-50, -50, -10, -10);
  putPixel(5000, 5, 3, WRITE_COPY);
  bar(300, 0, 400, 50);
  setfillstyle(FILL_SOLID, 2);
  floodfill(-5, 5, 15);
  EXPECT_TRUE(dirtyBoxEmpty(takeDirtyBox()));
}

}  // namespace
