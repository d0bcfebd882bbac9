// Arcs: where they run, their end points, and that XOR and flood fills can
// rely on them.
#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <set>
#include <utility>

#include "graphics_fixture.h"
#include "raster/graphics_state.h"
#include "raster/screen.h"

namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> litPixels() {
  std::set<Pixel> lit;
  const Framebuffer& fb = gfx.screen;
  for (size_t i = 0; i < fb.pixels.size(); ++i)
    if (fb.pixels[i] != 0) lit.insert({static_cast<int>(i % fb.width), static_cast<int>(i / fb.width)});
  return lit;
}

// The lit pixels of a box of the screen (inclusive, inside the screen),
// taken off it, so that the box is clear again. False when a pixel outside
// the box was lit too: the whole screen is compared with a clear one (at the
// speed of a memory compare), so a stray pixel anywhere is still found.
bool takeLitPixels(int left, int top, int right, int bottom, std::set<Pixel>& lit) {
  Framebuffer& fb = gfx.screen;
  lit.clear();
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      uint8_t& pixel = fb.pixels[static_cast<size_t>(y) * fb.width + x];
      if (pixel == 0) continue;
      lit.insert({x, y});
      pixel = 0;
    }
  static const std::vector<uint8_t> clear(fb.pixels.size(), 0);
  return fb.pixels == clear;
}

bool eightConnected(const std::set<Pixel>& pixels) {
  if (pixels.empty()) return true;
  std::set<Pixel> reached{*pixels.begin()};
  std::deque<Pixel> open{*pixels.begin()};
  while (!open.empty()) {
    auto [x, y] = open.front();
    open.pop_front();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const Pixel n{x + dx, y + dy};
        if (pixels.count(n) && reached.insert(n).second) open.push_back(n);
      }
  }
  return reached.size() == pixels.size();
}

struct ArcCase {
  int radius;
  int xAspect;
  int start;
  int end;
};

std::vector<ArcCase> arcCases() {
  std::vector<ArcCase> cases;
  const int aspects[] = {10000, 6444, 4167};
  const int spans[] = {1, 2, 3, 7, 15, 45, 90, 270, 359};
  for (int radius : {0, 1, 2, 3, 6, 13, 21, 47, 77})
    for (int aspect : aspects)
      for (int start : {-725, -1, 0, 13, 89, 271, 400})
        for (int span : spans) cases.push_back({radius, aspect, start, start + span});
  return cases;
}

TEST_F(HeadlessVga, ArcsTouchEachPixelOnceWithoutGapsAndEndWhereTheyReport) {
  setcolor(1);
  const int cx = 300;
  const int cy = 240;
  cleardevice();
  for (const ArcCase& c : arcCases()) {
    setaspectratio(c.xAspect, 10000);
    const int ry = c.radius * c.xAspect / 10000;
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " aspect " << c.xAspect << " from " << c.start
                                      << " to " << c.end);
    // Each drawing is looked at where the arc can reach, its radii and two
    // pixels more, and taken off the screen, which is checked to be clear
    // everywhere else: clearing and scanning the whole screen for each of
    // the cases took most of the test's time.
    const int left = cx - c.radius - 2, right = cx + c.radius + 2;
    const int top = cy - ry - 2, bottom = cy + ry + 2;
    setwritemode(WRITE_COPY);
    arc(cx, cy, c.start, c.end, c.radius);
    std::set<Pixel> copied;
    ASSERT_TRUE(takeLitPixels(left, top, right, bottom, copied)) << "a pixel far off the arc";
    ArcCoords coords{};
    getarccoords(&coords);

    setwritemode(WRITE_XOR);
    arc(cx, cy, c.start, c.end, c.radius);
    std::set<Pixel> xored;
    ASSERT_TRUE(takeLitPixels(left, top, right, bottom, xored)) << "a pixel far off the arc";
    ASSERT_EQ(xored, copied) << "a pixel was drawn twice";
    ASSERT_TRUE(eightConnected(copied)) << "the arc has a gap";

    // The reported ends are drawn pixels, and they are the ends of the arc
    // rounded to the nearest pixel.
    EXPECT_EQ(coords.x, cx);
    EXPECT_EQ(coords.y, cy);
    ASSERT_TRUE(copied.count({coords.xstart, coords.ystart}));
    ASSERT_TRUE(copied.count({coords.xend, coords.yend}));
    const double s = c.start * std::numbers::pi / 180.0;
    const double e = c.end * std::numbers::pi / 180.0;
    EXPECT_EQ(coords.xstart, cx + std::lround(c.radius * std::cos(s)));
    EXPECT_EQ(coords.ystart, cy - std::lround(ry * std::sin(s)));
    // A nearly full turn on a small ellipse can end on its first pixel, and
    // a long arc on a flat one passes its pixels twice; each is drawn once
    // and the reported end is then the last new pixel.
    const long ex = cx + std::lround(c.radius * std::cos(e));
    const long ey = cy - std::lround(ry * std::sin(e));
    if (std::min(c.radius, ry) >= 3 && (ex != coords.xstart || ey != coords.ystart)) {
      EXPECT_EQ(coords.xend, ex);
      EXPECT_EQ(coords.yend, ey);
    }

    // Every pixel lies on the arc: within half a pixel of a point between
    // the start and the end angle, counter-clockwise, 90 degrees up.
    const int samples = 100 + 12 * (c.end - c.start) * std::max({c.radius, ry, 1}) / 57;
    std::vector<std::pair<double, double>> onArc;
    for (int i = 0; i <= samples; ++i) {
      const double a = s + (e - s) * i / samples;
      onArc.push_back({c.radius * std::cos(a), -ry * std::sin(a)});
    }
    // Sorted across, so that each pixel measures only the points within a
    // little more than its reach across; the nearest is among them whenever
    // it is near enough.
    std::sort(onArc.begin(), onArc.end());
    for (auto [x, y] : copied) {
      double best = 1e9;
      auto point = std::lower_bound(onArc.begin(), onArc.end(), std::make_pair(x - cx - 0.6, -1e9));
      for (; point != onArc.end() && point->first <= x - cx + 0.6; ++point) {
        const auto [ax, ay] = *point;
        best = std::min(best, std::max(std::abs(ax - (x - cx)), std::abs(ay - (y - cy))));
      }
      ASSERT_LE(best, 0.55) << "pixel " << x << "," << y << " is off the arc";
    }
  }
}

TEST_F(HeadlessVga, VerticalRadiusIsRadiusTimesAspectInIntegers) {
  setcolor(15);
  struct Case {
    int xAspect, radius, expected;
  } cases[] = {{10000, 50, 50}, {6444, 50, 32}, {4167, 24, 10}, {4167, 77, 32}, {6444, 7, 4}};
  for (const Case& c : cases) {
    cleardevice();
    setaspectratio(c.xAspect, 10000);
    arc(320, 240, 0, 360, c.radius);
    int top = 480;
    int bottom = -1;
    for (auto [x, y] : litPixels()) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    EXPECT_EQ(240 - top, c.expected) << c.xAspect << " " << c.radius;
    EXPECT_EQ(bottom - 240, c.expected) << c.xAspect << " " << c.radius;
  }
}

TEST_F(HeadlessVga, AnglesOfAnySignAndSizeNameTheSameArc) {
  setcolor(15);
  auto pixelsOf = [](int start, int end) {
    cleardevice();
    arc(320, 240, start, end, 40);
    return litPixels();
  };
  EXPECT_EQ(pixelsOf(-30, -15), pixelsOf(330, 345));
  EXPECT_EQ(pixelsOf(730, 745), pixelsOf(10, 25));
  EXPECT_EQ(pixelsOf(350, 10), pixelsOf(350, 370));  // an end below the start wraps
  EXPECT_EQ(pixelsOf(0, 360), pixelsOf(360, 720));   // a full turn
  EXPECT_EQ(pixelsOf(0, 360).size(), pixelsOf(0, 0 - 360).size());
  // Counter-clockwise and 90 degrees up: the first quadrant lies above and right.
  for (auto [x, y] : pixelsOf(0, 90)) {
    EXPECT_GE(x, 320);
    EXPECT_LE(y, 240);
  }
  const auto point = pixelsOf(45, 45);
  EXPECT_EQ(point.size(), 1u);
}

TEST_F(HeadlessVga, ArcIsOffsetAndClippedByTheViewport) {
  setcolor(15);
  arc(100 + 20, 100 + 20, 0, 180, 15);
  std::set<Pixel> expected;
  for (auto [x, y] : litPixels())
    if (x >= 100 && x <= 139 && y >= 100 && y <= 114) expected.insert({x, y});
  EXPECT_FALSE(expected.empty());
  EXPECT_LT(expected.size(), litPixels().size());
  cleardevice();
  setviewport(100, 100, 139, 114, 1);
  arc(20, 20, 0, 180, 15);
  EXPECT_EQ(litPixels(), expected);
  ArcCoords coords{};
  getarccoords(&coords);
  EXPECT_EQ(coords.x, 20);
  EXPECT_EQ(coords.y, 20);
  EXPECT_EQ(coords.xstart, 35);  // in viewport coordinates, even where clipped
  EXPECT_EQ(coords.ystart, 20);
  EXPECT_EQ(coords.xend, 5);
  EXPECT_EQ(coords.yend, 20);
}

TEST_F(HeadlessVga, ThickArcXorTwiceRestores) {
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 639, 479);
  const std::vector<uint8_t> before = screenPixels();
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  setwritemode(WRITE_XOR);
  setcolor(14);
  arc(320, 240, 10, 200, 60);
  EXPECT_NE(screenPixels(), before);
  EXPECT_EQ(screenPixel(320 + 60, 240 - 11), 14 ^ 2);
  arc(320, 240, 10, 200, 60);
  EXPECT_EQ(screenPixels(), before);
}

}  // namespace
