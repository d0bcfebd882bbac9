#include <gtest/gtest.h>

#include <cmath>

#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "raster/screen.h"

namespace {

constexpr int GREEN = 2;
constexpr int BLACK = 0;

// A VGA screen with the strip drawn and a green plate over the whole plan
// viewport; pixels are read in viewport coordinates (the viewport's corner
// is screen column 1, row 5).
class BandDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    screenUseHeadless(true);
    initAngleTable();
    setupGraphics('v');
    drawStatusLine("Rennbahn");
    setfillstyle(FILL_SOLID, GREEN);
    bar(0, 0, 637, 444);
  }
  void TearDown() override { closegraph(); }

  static int at(int x, int y) { return screenPixel(x + 1, y + 5); }
  static int count(int colour) {
    int n = 0;
    for (int y = 0; y <= 444; ++y)
      for (int x = 0; x <= 637; ++x) n += at(x, y) == colour;
    return n;
  }
};

TEST_F(BandDrawing, StraightBandCoversItsRectangle) {
  drawStraightBand(1000, 1000, 0, 2000, STRAIGHT_HALF_WIDTH, TRACK_COLOUR);
  // x 1000..3000 -> columns 100..300; y 921..1079 -> rows 387..372.
  for (int y = 372; y <= 387; ++y)
    for (int x = 100; x <= 300; ++x) ASSERT_EQ(at(x, y), BLACK) << x << "," << y;
  EXPECT_EQ(count(BLACK), 201 * 16);
}

TEST_F(BandDrawing, ZeroLengthStraightIsALineAcrossTheRoad) {
  drawStraightBand(1000, 1000, 0, 0, STRAIGHT_HALF_WIDTH, TRACK_COLOUR);
  for (int y = 372; y <= 387; ++y) EXPECT_EQ(at(100, y), BLACK) << y;
  EXPECT_EQ(count(BLACK), 16);
}

TEST_F(BandDrawing, SlantedStraightFollowsItsHeading) {
  drawStraightBand(2000, 2000, 45, 1000, STRAIGHT_HALF_WIDTH, TRACK_COLOUR);
  // The centre line from (2000, 2000) to (2707, 2707) is black all along.
  for (int k = 0; k <= 100; ++k) {
    const int32_t x = 2000 + k * 7, y = 2000 + k * 7;
    EXPECT_EQ(at(planToScreenX(x), planToScreenY(y)), BLACK) << k;
  }
  // Beside the band the plate stays.
  EXPECT_EQ(at(planToScreenX(2500 + 120), planToScreenY(2500 - 120)), GREEN);
}

// The pixels of a curve band lie in its ring; those on the centre line are
// filled wherever a piece is wider than 3 degrees.
TEST_F(BandDrawing, CurveBandFillsItsRingAndNothingElse) {
  struct Case {
    int16_t a0, arc;
    char turn;
    int16_t radiusClass;
  };
  const Case cases[] = {{-90, 180, 'L', 4}, {90, 180, 'R', 4}, {0, 93, 'L', 1}, {200, 45, 'R', 2}, {30, 360, 'L', 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a0 << " " << c.arc << c.turn << " class " << c.radiusClass);
    setfillstyle(FILL_SOLID, GREEN);
    bar(0, 0, 637, 444);
    const int32_t cx = 3200, cy = 2400, r = c.radiusClass * 157 - 18;
    drawCurveBand(cx, cy, c.a0, c.arc, r, CURVE_HALF_WIDTH, c.turn, TRACK_COLOUR);
    const int centreX = planToScreenX(cx), centreY = planToScreenY(cy);
    const double inner = planToScreenX(static_cast<int16_t>(r - CURVE_HALF_WIDTH)) - 1.5;
    const double outer = planToScreenX(static_cast<int16_t>(r + CURVE_HALF_WIDTH)) + 1.5;
    for (int y = 0; y <= 444; ++y)
      for (int x = 0; x <= 637; ++x) {
        if (at(x, y) != BLACK) continue;
        const double d = std::hypot(x - centreX, y - centreY);
        ASSERT_TRUE(d >= inner && d <= outer) << "black at " << x << "," << y << " distance " << d;
      }
    // Every whole degree of the arc but the unfilled last piece of 3 degrees.
    const int filled = c.arc % 15 != 0 && c.arc % 15 <= 3 ? c.arc - c.arc % 15 : c.arc;
    for (int k = 1; k < filled; ++k) {
      const int16_t a = static_cast<int16_t>(c.turn == 'R' ? c.a0 - k : c.a0 + k);
      const int32_t px = static_cast<int32_t>(cosDeg(a) * r + cx), py = static_cast<int32_t>(sinDeg(a) * r + cy);
      ASSERT_EQ(at(planToScreenX(px), planToScreenY(py)), BLACK) << "centre line at " << a;
    }
  }
}

TEST_F(BandDrawing, ShortPiecesAreOnlyOutlined) {
  // A large radius, so that even a 3-degree piece has pixels inside its outline.
  const int32_t cx = 3200, cy = 2400, r = 2000;
  const auto seed = [&](int16_t m) {
    return at(planToScreenX(static_cast<int32_t>(cosDeg(m) * r + cx)),
              planToScreenY(static_cast<int32_t>(sinDeg(m) * r + cy)));
  };
  drawCurvePiece(cx, cy, 0, 3, r, CURVE_HALF_WIDTH, 'L', TRACK_COLOUR);
  EXPECT_EQ(seed(1), GREEN);
  drawCurvePiece(cx, cy, 30, 4, r, CURVE_HALF_WIDTH, 'L', TRACK_COLOUR);
  EXPECT_EQ(seed(32), BLACK);
  // A right turn's piece lies before the angle it begins at.
  drawCurvePiece(cx, cy, 75, 15, r, CURVE_HALF_WIDTH, 'R', TRACK_COLOUR);
  EXPECT_EQ(seed(67), BLACK);
  EXPECT_EQ(seed(80), GREEN);
}

TEST_F(BandDrawing, NarrowBandsAreOnlyOutlined) {
  const int32_t cx = 3200, cy = 2400, r = 453;
  const auto seed = [&](int16_t m) {
    return at(planToScreenX(static_cast<int32_t>(cosDeg(m) * r + cx)),
              planToScreenY(static_cast<int32_t>(sinDeg(m) * r + cy)));
  };
  // 59 mm is 5 pixels on VGA: not more than 5, so no fill; 60 mm is 6.
  drawCurvePiece(cx, cy, 0, 15, r, 59, 'L', TRACK_COLOUR);
  EXPECT_EQ(seed(7), GREEN);
  drawCurvePiece(cx, cy, 90, 15, r, 60, 'L', TRACK_COLOUR);
  EXPECT_EQ(seed(97), BLACK);
}

TEST_F(BandDrawing, NoArcDrawsNoPiece) {
  drawCurveBand(3200, 2400, 0, 0, 453, CURVE_HALF_WIDTH, 'L', TRACK_COLOUR);
  drawCurveBand(3200, 2400, 0, 0, 453, CURVE_HALF_WIDTH, 'R', TRACK_COLOUR);
  EXPECT_EQ(count(BLACK), 0);
}

}  // namespace

namespace {

// Two straights that cross: part 1 across the plate, part 2 under the cover
// band along part 1. Laid out by hand, as the geometry would.
class PlanDrawing : public BandDrawing {
 protected:
  void SetUp() override {
    BandDrawing::SetUp();
    setfillstyle(FILL_SOLID, BLACK);
    bar(0, 0, 637, 444);
    resetTrack();
    track.plateMinX = 1000;
    track.plateMinY = 1000;
    track.plateMaxX = 5000;
    track.plateMaxY = 4000;
    track.parts[1] = straight(1, 1500, 2500, 0, 3000, 'N');
    track.parts[2] = straight(2, 3000, 1200, 90, 2600, 'J');
    track.parts[3].kind = 'E';
    track.coverEdge[0] = {{1500, 2657}, {4500, 2657}};
    track.coverEdge[1] = {{1500, 2343}, {4500, 2343}};
    track.startLineA = {2000, 2657};
    track.startLineB = {2000, 2343};
  }
  static TrackPart straight(int16_t number, int32_t x, int32_t y, int16_t heading, int32_t length, char cover) {
    TrackPart p{};
    p.number = number;
    p.kind = 'M';
    p.coverFlag = cover;
    p.radiusClass = 1;
    p.startX = x;
    p.startY = y;
    p.startHeading = heading;
    p.straightLength = length;
    return p;
  }
  static int atPlan(int32_t x, int32_t y) { return at(planToScreenX(x), planToScreenY(y)); }
};

TEST_F(PlanDrawing, CoveredPartsPassUnderTheBand) {
  drawPlan();
  EXPECT_EQ(atPlan(3000, 2500), BLACK);  // the crossing: part 1 lies on the band
  EXPECT_EQ(atPlan(3000, 2620), GREEN);  // part 2 under the band, beside part 1
  EXPECT_EQ(atPlan(3000, 2380), GREEN);
  EXPECT_EQ(atPlan(3000, 2000), BLACK);  // part 2 outside the band
  EXPECT_EQ(atPlan(3000, 3500), BLACK);
  EXPECT_EQ(atPlan(2500, 2000), GREEN);  // the plate
  EXPECT_EQ(atPlan(4000, 2500), BLACK);  // part 1
}

TEST_F(PlanDrawing, UncoveredPartsOnlyAreDrawnWhenNoneIsCovered) {
  track.parts[2].coverFlag = 'N';
  drawPlan();
  EXPECT_EQ(atPlan(3000, 2620), BLACK);
  EXPECT_EQ(atPlan(3000, 2380), BLACK);
}

TEST_F(PlanDrawing, CoverEdgesAreLengthenedToThePlate) {
  drawPlan();
  // Forward in steps of 150 mm (5 % of 3000) from x = 1500: 4950; backward
  // in steps of 172.5 mm (5 % of 3450) from there: 1155, truncated from
  // 1154.99... Both edges alike.
  for (const PlanSegment& edge : track.coverEdge) {
    EXPECT_EQ(edge.from.x, 1154);
    EXPECT_EQ(edge.to.x, 4950);
  }
  EXPECT_EQ(track.coverEdge[0].from.y, 2657);
  EXPECT_EQ(track.coverEdge[0].to.y, 2657);
  EXPECT_EQ(track.coverEdge[1].from.y, 2343);
  EXPECT_EQ(track.coverEdge[1].to.y, 2343);
}

TEST_F(PlanDrawing, StartLineIsThickAndLightGrey) {
  drawPlan();
  const int x = planToScreenX(2000);
  for (int y = planToScreenY(2657); y <= planToScreenY(2343); ++y)
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(at(x + dx, y), START_LINE_COLOUR) << x + dx << "," << y;
  EXPECT_NE(at(x + 2, planToScreenY(2500)), START_LINE_COLOUR);
}

TEST_F(PlanDrawing, MarksRunBesideThePlateEdges) {
  drawPlan();
  // Along x: 1000..2000 and 3000..4000, 100 mm below and above the plate.
  for (int32_t y : {900, 4100}) {
    for (int32_t x : {1000, 1500, 2000, 3000, 4000}) EXPECT_EQ(atPlan(x, y), MARK_COLOUR) << x << "," << y;
    for (int32_t x : {2500, 4500}) EXPECT_EQ(atPlan(x, y), BLACK) << x << "," << y;
  }
  // Along y: 1000..2000 and 3000..4000.
  for (int32_t x : {900, 5100}) {
    for (int32_t y : {1000, 1500, 2000, 3000, 3990}) EXPECT_EQ(atPlan(x, y), MARK_COLOUR) << x << "," << y;
    EXPECT_EQ(atPlan(x, 2500), BLACK) << x;
    EXPECT_EQ(atPlan(x, 4050), BLACK) << x;
  }
}

}  // namespace
