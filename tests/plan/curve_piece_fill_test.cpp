// Thin curve pieces on a plain plate, in every mode: the fill of a piece
// stays inside the piece's own outline, even where the usual fill point on
// the centre line falls outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "plan/curve_pieces.h"
#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "raster/screen.h"

namespace {

struct Box {
  int left, top, right, bottom;  // viewport pixels, inclusive
  bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct PixelPoint {
  int x, y;
};

struct PieceCase {
  int32_t cx, cy;
  int16_t a, p;
  int32_t radius;
  char turn;
};

class CurvePieceFill : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    screenUseHeadless(true);
    initAngleTable();
    setupGraphics(GetParam());
    drawStatusLine("Rennbahn");
    const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, 8);
    originX = s.viewLeft;
    originY = s.viewTop;
    viewWidth = s.viewRight - s.viewLeft + 1;
    viewHeight = s.viewBottom - s.viewTop + 1;
    getaspectratio(&xAspect, &yAspect);
    plate = useColour(PLATE_COLOUR);
    track = useColour(TRACK_COLOUR);
    paintPlate({0, 0, viewWidth - 1, viewHeight - 1});
  }
  void TearDown() override { closegraph(); }

  int at(int x, int y) const { return screenPixel(x + originX, y + originY); }

  void paintPlate(const Box& b) const {
    setfillstyle(FILL_SOLID, plate);
    bar(b.left, b.top, b.right, b.bottom);
  }

  // The piece's ring sector on the screen, from its geometry alone: the
  // ellipses of the inner and outer radius (the vertical radius follows the
  // aspect ratio) over the span, with two pixels to spare. An arc of an
  // ellipse reaches farthest at its ends or where it crosses an axis, so
  // those points bound it.
  Box sectorBox(const PieceCase& c) const {
    const CurvePieceSpan span = curvePieceSpan(c.a, c.p, c.turn);
    const double centreX = planToScreenX(static_cast<int16_t>(c.cx));
    const double centreY = planToScreenY(static_cast<int16_t>(c.cy));
    std::vector<double> extremes{static_cast<double>(span.start), static_cast<double>(span.end)};
    for (int axis = (span.start / 90 - 1) * 90; axis <= span.end; axis += 90)
      if (axis > span.start && axis < span.end) extremes.push_back(axis);
    Box b{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (int32_t radius : {c.radius - CURVE_HALF_WIDTH, c.radius + CURVE_HALF_WIDTH}) {
      const double rx = planToScreenX(static_cast<int16_t>(radius));
      const double ry = static_cast<double>(static_cast<long long>(rx) * xAspect / yAspect);
      for (double degrees : extremes) {
        const double angle = degrees * std::numbers::pi / 180.0;
        const int x = static_cast<int>(std::floor(centreX + rx * std::cos(angle)));
        const int y = static_cast<int>(std::floor(centreY - ry * std::sin(angle)));
        b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1)};
      }
    }
    return {b.left - 2, b.top - 2, b.right + 2, b.bottom + 2};
  }

  // The outline alone, as the piece is drawn: both arcs and the strokes
  // joining their end pixels.
  void drawOutline(const PieceCase& c) const {
    const CurvePieceSpan span = curvePieceSpan(c.a, c.p, c.turn);
    const int centreX = planToScreenX(static_cast<int16_t>(c.cx));
    const int centreY = planToScreenY(static_cast<int16_t>(c.cy));
    ArcCoords inner{};
    ArcCoords outer{};
    arc(centreX, centreY, span.start, span.end, planToScreenX(static_cast<int16_t>(c.radius - CURVE_HALF_WIDTH)));
    getarccoords(&inner);
    arc(centreX, centreY, span.start, span.end, planToScreenX(static_cast<int16_t>(c.radius + CURVE_HALF_WIDTH)));
    getarccoords(&outer);
    line(inner.xstart, inner.ystart, outer.xstart, outer.ystart);
    line(inner.xend, inner.yend, outer.xend, outer.yend);
  }

  // Pixels of the track colour inside the box, as a mask over it.
  std::vector<uint8_t> trackMask(const Box& b) const {
    std::vector<uint8_t> mask(static_cast<size_t>(b.right - b.left + 1) * (b.bottom - b.top + 1));
    uint8_t* next = mask.data();
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x) *next++ = at(x, y) == track;
    return mask;
  }

  // Marks in reached the pixels of a w x h mask that are 4-connected to the
  // start pixels (x, y) through pixels whose mask value is passable; a start
  // outside the mask or not passable adds nothing. Plain arrays and a stack
  // of its own: the test floods the boxes of thousands of pieces.
  static void flood(int w, int h, const std::vector<uint8_t>& mask, uint8_t passable,
                    const std::vector<PixelPoint>& starts, std::vector<uint8_t>& reached) {
    const uint8_t* m = mask.data();
    uint8_t* r = reached.data();
    std::vector<int> stackStore(mask.size());  // each pixel is pushed at most once
    int* stack = stackStore.data();
    size_t top = 0;
    auto reach = [&](int x, int y) {
      if (x < 0 || y < 0 || x >= w || y >= h) return;
      const int k = y * w + x;
      if (r[k] || m[k] != passable) return;
      r[k] = 1;
      stack[top++] = k;
    };
    for (const PixelPoint& p : starts) reach(p.x, p.y);
    while (top > 0) {
      const int k = stack[--top];
      const int x = k % w, y = k / w;
      reach(x + 1, y), reach(x - 1, y), reach(x, y + 1), reach(x, y - 1);
    }
  }

  // The pixels the outline encloses: not outline, and not 4-connected to the
  // box's frame.
  std::vector<uint8_t> enclosedMask(const Box& b, const std::vector<uint8_t>& outline) const {
    const int w = b.right - b.left + 1;
    const int h = b.bottom - b.top + 1;
    std::vector<PixelPoint> frame;
    for (int x = 0; x < w; ++x) frame.push_back({x, 0}), frame.push_back({x, h - 1});
    for (int y = 0; y < h; ++y) frame.push_back({0, y}), frame.push_back({w - 1, y});
    std::vector<uint8_t> reached(outline.size(), 0);
    flood(w, h, outline, 0, frame, reached);
    std::vector<uint8_t> enclosed(outline.size(), 0);
    for (size_t k = 0; k < outline.size(); ++k) enclosed[k] = !outline[k] && !reached[k];
    return enclosed;
  }

  // The usual fill point: on the centre line in the middle of the piece.
  static PixelPoint centreLineSeed(const PieceCase& c) {
    const CurvePieceSpan span = curvePieceSpan(c.a, c.p, c.turn);
    const int16_t m = static_cast<int16_t>(static_cast<int16_t>(span.start + span.end) / 2);
    return {planToScreenX(static_cast<int16_t>(static_cast<int32_t>(cosDeg(m) * c.radius + c.cx))),
            planToScreenY(static_cast<int16_t>(static_cast<int32_t>(sinDeg(m) * c.radius + c.cy)))};
  }

  // The 4-connected part of the mask that holds the point.
  static std::vector<uint8_t> regionOf(const Box& b, const std::vector<uint8_t>& mask, PixelPoint from) {
    std::vector<uint8_t> region(mask.size(), 0);
    flood(b.right - b.left + 1, b.bottom - b.top + 1, mask, 1, {{from.x - b.left, from.y - b.top}}, region);
    return region;
  }

  static int largestRegion(const Box& b, const std::vector<uint8_t>& mask) {
    const int w = b.right - b.left + 1;
    int largest = 0;
    for (size_t k = 0; k < mask.size(); ++k) {
      if (!mask[k]) continue;
      const std::vector<uint8_t> region =
          regionOf(b, mask, {b.left + static_cast<int>(k) % w, b.top + static_cast<int>(k) / w});
      largest = std::max(largest, static_cast<int>(std::count(region.begin(), region.end(), 1)));
    }
    return largest;
  }

  // The plate's frame just outside the box is untouched.
  bool frameIsPlate(const Box& b) const {
    for (int x = b.left - 1; x <= b.right + 1; ++x)
      if (at(x, b.top - 1) != plate || at(x, b.bottom + 1) != plate) return false;
    for (int y = b.top - 1; y <= b.bottom + 1; ++y)
      if (at(b.left - 1, y) != plate || at(b.right + 1, y) != plate) return false;
    return true;
  }

  int originX = 0, originY = 0, viewWidth = 0, viewHeight = 0;
  int xAspect = 1, yAspect = 1;
  int plate = 0, track = 0;
};

// Every piece of classes 1 to 4 and 4 to 15 degrees, at start angles all
// round and both turns, at centres that round differently: the piece's
// pixels are its outline and pixels the outline encloses, nothing else. A
// fill point inside the outline fills its region as ever; one on the outline
// fills nothing; one outside (whose fill used to run over the plate) gives
// way to a point inside the piece.
TEST_P(CurvePieceFill, FillStaysInsideTheOutlineAndFillsIt) {
  const std::pair<int32_t, int32_t> centres[] = {{3200, 2400}, {2837, 2661}, {3571, 2103}};
  int seedInside = 0;
  int seedOutside = 0;
  int refilled = 0;
  int leaks = 0;
  for (const auto& [cx, cy] : centres)
    for (int16_t radiusClass = 1; radiusClass <= 4; ++radiusClass)
      for (int16_t p = 4; p <= 15; ++p)
        for (int16_t a = -360; a <= 360; a += 13)
          for (char turn : {'L', 'R'}) {
            const PieceCase c{cx, cy, a, p, static_cast<int32_t>(radiusClass * 157 - 18), turn};
            SCOPED_TRACE(testing::Message() << "class " << radiusClass << " piece " << p << " from " << a << " " << turn
                                            << " centre " << c.cx << "," << c.cy);
            const Box box = sectorBox(c);
            const Box around{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
            ASSERT_TRUE(around.left >= 0 && around.top >= 0 && around.right < viewWidth && around.bottom < viewHeight)
                << "the piece must lie well inside the viewport";

            paintPlate(around);
            setcolor(track);
            drawOutline(c);
            const std::vector<uint8_t> outline = trackMask(box);
            const std::vector<uint8_t> enclosed = enclosedMask(box, outline);

            paintPlate(around);
            drawCurvePiece(c.cx, c.cy, c.a, c.p, c.radius, CURVE_HALF_WIDTH, c.turn, TRACK_COLOUR);
            if (!frameIsPlate(box)) {
              if (++leaks <= 3) ADD_FAILURE() << "the fill ran out over the plate";
              paintPlate({0, 0, viewWidth - 1, viewHeight - 1});
              continue;
            }
            const std::vector<uint8_t> drawn = trackMask(box);
            const int w = box.right - box.left + 1;
            std::vector<uint8_t> fill(drawn.size(), 0);
            for (size_t k = 0; k < drawn.size(); ++k) {
              // (Tested plainly first: an assertion for each pixel costs
              // more than the rest of the case.)
              if (outline[k] && !drawn[k]) FAIL() << "the outline is whole";
              fill[k] = drawn[k] && !outline[k];
              if (fill[k] && !enclosed[k])
                FAIL() << "painted outside the outline at " << box.left + static_cast<int>(k) % w << ","
                       << box.top + static_cast<int>(k) / w;
            }
            const bool anyFill = std::find(fill.begin(), fill.end(), 1) != fill.end();

            const PixelPoint seed = centreLineSeed(c);
            const size_t seedAt = static_cast<size_t>(seed.y - box.top) * w + (seed.x - box.left);
            if (box.holds(seed.x, seed.y) && enclosed[seedAt]) {
              // The usual fill: exactly the seed's region.
              ++seedInside;
              EXPECT_EQ(fill, regionOf(box, enclosed, seed)) << "not the seed's region";
            } else if (box.holds(seed.x, seed.y) && outline[seedAt]) {
              // A fill point on the outline fills nothing, as ever.
              EXPECT_FALSE(anyFill) << "filled from a point on the outline";
            } else if (std::find(enclosed.begin(), enclosed.end(), 1) != enclosed.end()) {
              // The fill point lies outside the piece. The piece is filled
              // from a point inside it: one of its regions, whole. Only
              // crumbs of one or two pixels between the outline's steps may
              // be missed (such a piece is hardly more than its outline).
              ++seedOutside;
              if (anyFill) {
                const auto first = std::find(fill.begin(), fill.end(), 1) - fill.begin();
                EXPECT_EQ(fill,
                          regionOf(box, enclosed,
                                   {box.left + static_cast<int>(first) % w, box.top + static_cast<int>(first) / w}))
                    << "not one whole region";
                ++refilled;
              } else {
                EXPECT_LE(largestRegion(box, enclosed), 2) << "left unfilled";
              }
            }
          }
  EXPECT_EQ(leaks, 0);
  EXPECT_GT(seedInside, 1000);
  // Every mode has pieces whose fill point lies outside them, filled now.
  EXPECT_GT(refilled, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CurvePieceFill, ::testing::Values('c', 'h', 'v'),
                         [](const ::testing::TestParamInfo<char>& param) {
                           return std::string(param.param == 'c' ? "Cga" : param.param == 'h' ? "Hercules" : "Vga");
                         });

}  // namespace
