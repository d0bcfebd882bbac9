#include <gtest/gtest.h>

#include <vector>

#include "plan/track_drawing.h"

namespace {

// The plate of the oval Tr1.
class CoverEdge : public ::testing::Test {
 protected:
  void SetUp() override {
    resetTrack();
    track.plateMinX = 241;
    track.plateMinY = 852;
    track.plateMaxX = 3758;
    track.plateMaxY = 2368;
  }
  static PlanSegment extended(PlanPoint from, PlanPoint to) {
    PlanSegment edge{from, to};
    extendCoverEdge(&edge);
    return edge;
  }
};

void expectSegment(const PlanSegment& s, PlanPoint from, PlanPoint to) {
  EXPECT_EQ(s.from.x, from.x);
  EXPECT_EQ(s.from.y, from.y);
  EXPECT_EQ(s.to.x, to.x);
  EXPECT_EQ(s.to.y, to.y);
}

TEST_F(CoverEdge, UnsetEdgeShrinksOntoThePlanOrigin) {
  // The initial (0, 1)-(9, 0) lies off the plate: both ends are pulled back
  // by one step and the band degenerates to a line outside the viewport.
  expectSegment(extended({0, 1}, {9, 0}), {0, 0}, {8, 0});
}

TEST_F(CoverEdge, EndOffThePlateIsPulledBackOneStep) {
  // 0.95 of 4000 mm forward; then backward in steps of 5 % of 3800 mm,
  // stopping at 1.15 (1.2 would leave the plate at x = 240).
  expectSegment(extended({1000, 1000}, {5000, 1000}), {429, 1000}, {4800, 1000});
}

TEST_F(CoverEdge, LengthensInStepsOfTheEdgesOwnLength) {
  struct Case {
    PlanPoint from, to, expectedFrom, expectedTo;
  };
  const Case cases[] = {
      // Forward in 5 mm steps up to 3755; backward the steps are 5 % of the
      // lengthened 2755 mm, so the band stops 70 mm inside the plate.
      {{1000, 1000}, {1100, 1000}, {311, 1000}, {3755, 1000}},
      {{2000, 1500}, {2000, 1600}, {2000, 895}, {2000, 2364}},
      // Slanted: forward the edge leaves at the right, backward at once at the bottom.
      {{1000, 900}, {1200, 1000}, {1000, 900}, {3750, 2275}},
      // Reversed: the segment runs from the plate corner inwards.
      {{3758, 2368}, {3700, 2300}, {3758, 2368}, {2467, 854}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
    expectSegment(extended(c.from, c.to), c.expectedFrom, c.expectedTo);
  }
}

TEST_F(CoverEdge, PointsOnTheBoundsCountAsInside) {
  // An end exactly on the right bound stays where it is (outside, it would
  // be pulled back to 0.95); the same for an end on the top bound.
  expectSegment(extended({1000, 1000}, {3758, 1000}), {310, 1000}, {3758, 1000});
  expectSegment(extended({1000, 1000}, {1000, 2368}), {1000, 863}, {1000, 2368});
}

TEST_F(CoverEdge, ZeroLengthEdgeStays) {
  expectSegment(extended({1000, 1000}, {1000, 1000}), {1000, 1000}, {1000, 1000});
}

TEST(BorderMarks, StrokesOfOneMetreEveryTwoMetres) {
  struct Case {
    int32_t low, high;
    std::vector<std::pair<int, int>> strokes;
  };
  const Case cases[] = {
      {300, 3800, {{300, 1300}, {2300, 3300}}},
      {300, 3000, {{300, 1300}, {2300, 3000}}},
      {0, 2000, {{0, 1000}}},
      {0, 2001, {{0, 1000}, {2000, 2001}}},
      {241, 852, {{241, 852}}},
      {500, 500, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> strokes;
    walkBorderMarks(c.low, c.high, [&](int16_t from, int16_t to) { strokes.emplace_back(from, to); });
    EXPECT_EQ(strokes, c.strokes) << c.low << ".." << c.high;
  }
}

}  // namespace
