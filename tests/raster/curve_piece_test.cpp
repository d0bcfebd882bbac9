// Curve pieces of the track as the plan drawing outlines and fills them:
// the fill never leaks out of its outline, in every mode.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics_fixture.h"
#include "raster/graphics_state.h"
#include "raster/screen.h"

namespace {

constexpr int BOX = 90;  // more than the largest outer radius in pixels

// Pixels of the colour in the box around a screen point, with their extent.
// (Read through a row pointer: the test scans the box twice for each of its
// thousands of pieces.)
int countTrack(int sx, int sy, int colour, int* left = nullptr, int* top = nullptr, int* right = nullptr,
               int* bottom = nullptr) {
  const Framebuffer& fb = gfx.screen;
  const int x0 = std::max(0, sx - BOX), x1 = std::min(fb.width - 1, sx + BOX);
  const int y0 = std::max(0, sy - BOX), y1 = std::min(fb.height - 1, sy + BOX);
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* row = fb.pixels.data() + static_cast<size_t>(y) * fb.width;
    for (int x = x0; x <= x1; ++x)
      if (row[x] == colour) {
        ++n;
        if (left != nullptr) {
          *left = std::min(*left, x);
          *right = std::max(*right, x);
          *top = std::min(*top, y);
          *bottom = std::max(*bottom, y);
        }
      }
  }
  return n;
}

class CurvePieces : public ::testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override {
    openHeadless(GetParam().driver, GetParam().mode);
    int xa = 0;
    int ya = 0;
    getaspectratio(&xa, &ya);
    if (xa == 7500) setaspectratio(6444, 10000);  // the correction the set-up applies
    maxX = getmaxx();
    maxY = getmaxy();
    setviewport(1, 5, maxX - 1, maxY - (maxY >> 4) - 1, 1);
  }
  void TearDown() override { closegraph(); }

  int toX(int mm) const { return mm * (maxX + 1) / 6400; }
  int toY(int mm) const { return maxY - mm * (maxY + 1) / 4800; }

  int maxX = 0;
  int maxY = 0;
};

// The pixels enclosed by the outline in the box: not outline, and not
// reachable 4-connectedly from the box's frame.
std::vector<std::pair<int, int>> enclosedPixels(int left, int top, int right, int bottom, int outline) {
  const int w = right - left + 3;
  const int h = bottom - top + 3;
  std::vector<uint8_t> outside(static_cast<size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> open{{0, 0}};
  outside[0] = 1;
  while (!open.empty()) {
    auto [x, y] = open.back();
    open.pop_back();
    const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (auto [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      const size_t k = static_cast<size_t>(ny) * w + nx;
      if (outside[k] || screenPixel(left - 1 + nx, top - 1 + ny) == outline) continue;
      outside[k] = 1;
      open.push_back({nx, ny});
    }
  }
  std::vector<std::pair<int, int>> inside;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!outside[static_cast<size_t>(y) * w + x] && screenPixel(left - 1 + x, top - 1 + y) != outline)
        inside.push_back({left - 1 + x, top - 1 + y});
  return inside;
}

TEST_P(CurvePieces, OutlinesCloseAndTheFillStaysInside) {
  const bool mono = getmaxcolor() != 15;
  const int plate = mono ? 1 : 2;
  const int track = 0;
  const int centreXmm = 3200;
  const int centreYmm = 2400;
  const int cx = toX(centreXmm);
  const int cy = toY(centreYmm);
  int wideCases = 0;
  int wideEnclosed = 0;
  // The plate covers the screen; each case paints it again only over the
  // box its piece can reach and the frame the leak check looks at (the
  // screen outside it is never drawn on, as the leak check shows).
  setviewport(0, 0, maxX, maxY, 1);
  setfillstyle(FILL_SOLID, plate);
  bar(0, 0, maxX, maxY);
  const int boxLeft = std::max(0, cx + 1 - BOX - 2), boxRight = std::min(maxX, cx + 1 + BOX + 2);
  const int boxTop = std::max(0, cy + 5 - BOX - 2), boxBottom = std::min(maxY, cy + 5 + BOX + 2);
  for (int radiusClass = 1; radiusClass <= 4; ++radiusClass) {
    const int r = radiusClass * 157 - 18;
    const int w = 78;
    for (int p = 1; p <= 15; ++p)
      for (int s = -367; s <= 367; s += 29) {
        const int t = s + p;
        SCOPED_TRACE(::testing::Message()
                     << GetParam().name << " class " << radiusClass << " piece " << s << ".." << t);
        setviewport(0, 0, maxX, maxY, 1);
        setfillstyle(FILL_SOLID, plate);
        bar(boxLeft, boxTop, boxRight, boxBottom);
        setviewport(1, 5, maxX - 1, maxY - (maxY >> 4) - 1, 1);
        setcolor(track);
        ArcCoords inner{};
        ArcCoords outer{};
        arc(cx, cy, s, t, toX(r - w));
        getarccoords(&inner);
        arc(cx, cy, s, t, toX(r + w));
        getarccoords(&outer);
        line(inner.xstart, inner.ystart, outer.xstart, outer.ystart);
        line(inner.xend, inner.yend, outer.xend, outer.yend);

        // The outline's extent, in screen pixels (the viewport's corner is 1, 5).
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
        const int outlinePixels = countTrack(cx + 1, cy + 5, track, &left, &top, &right, &bottom);
        ASSERT_GE(right, 0);
        const auto inside = enclosedPixels(left, top, right, bottom, track);
        // A piece at least three pixels wide along its middle, in the
        // flatter direction of the ellipse, encloses pixels.
        int xa = 0;
        int ya = 0;
        getaspectratio(&xa, &ya);
        const double middleWidth = std::min(1.0, static_cast<double>(xa) / ya) * toX(r) * p * std::numbers::pi / 180.0;
        if (middleWidth >= 3.0) {
          ++wideCases;
          wideEnclosed += !inside.empty();
        }
        if (inside.empty()) continue;

        // Fill from the enclosed pixel nearest to the middle of the piece.
        const double m = (s + t) * std::numbers::pi / 360.0;
        const double mx = cx + 1 + toX(r) * std::cos(m);
        const double my = cy + 5 - toX(r) * std::sin(m);
        auto seed = inside.front();
        for (auto px : inside)
          if (std::hypot(px.first - mx, px.second - my) < std::hypot(seed.first - mx, seed.second - my)) seed = px;
        setfillstyle(FILL_SOLID, track);
        floodfill(seed.first - 1, seed.second - 5, track);

        // A leak would have to cross the frame just outside the extent.
        for (int x = left - 1; x <= right + 1; ++x) {
          ASSERT_NE(screenPixel(x, top - 1), track) << "leak at " << x << "," << top - 1;
          ASSERT_NE(screenPixel(x, bottom + 1), track) << "leak at " << x << "," << bottom + 1;
        }
        for (int y = top - 1; y <= bottom + 1; ++y) {
          ASSERT_NE(screenPixel(left - 1, y), track) << "leak at " << left - 1 << "," << y;
          ASSERT_NE(screenPixel(right + 1, y), track) << "leak at " << right + 1 << "," << y;
        }
        // The seed's region is filled: at least the seed, at most the enclosed pixels.
        const int filled = countTrack(cx + 1, cy + 5, track) - outlinePixels;
        EXPECT_GT(filled, 0);
        EXPECT_LE(filled, static_cast<int>(inside.size()));
      }
  }
  // Closed outlines: every piece wide enough encloses a region.
  EXPECT_EQ(wideEnclosed, wideCases);
  EXPECT_GT(wideCases, 100);
}

INSTANTIATE_TEST_SUITE_P(Modes, CurvePieces, ::testing::ValuesIn(PROGRAM_MODES),
                         [](const auto& param) { return param.param.name; });

}  // namespace
