/*
 * Draws cars on the plan through the race fixture and reads pixels back to check colour, position,
 * hiding under a cover band and removal. Argument 1 selects lane 0, kept in carDrawing.images[0],
 * and -1 the other lane, in images[1]. Tests pair a draw with eraseCar for the same lane, and
 * several compare the whole plan with a snapshot taken before the first car.
 */
#include "plan/car_drawing.h"
#include "plan/display_info.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "race_fixture.h"
#include "raster/screen.h"
#include "track/track.h"

namespace {

class CarDrawing : public RaceFixture {
 protected:
  // The screen pixel of a plan point, as the car drawing maps it.
  static int pixelAt(int32_t x, int32_t y) {
    const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, 8);
    // The plan conversion yields viewport coordinates, so the viewport's corner is added to reach
    // the pixel on the whole screen.
    return screenPixel(s.viewLeft + planToScreenX(static_cast<int16_t>(x)),
                       s.viewTop + planToScreenY(static_cast<int16_t>(y)));
  }
};

TEST_F(CarDrawing, ACarShowsInItsColourOnTheRoadAndASecondDrawRestoresThePlan) {
  const std::vector<int> plan = planPixels();
  // Part 1 runs along y = 1000 towards +x; lane 0 lies 39 mm to its left.
  drawCarOnStraight(1, 500, 0, 1, 1, 14);
  drawCarOnStraight(1, 500, 0, 1, -1, 13);
  EXPECT_EQ(pixelAt(1000 + 500, 1000 + 39), 14);
  EXPECT_EQ(pixelAt(1000 + 500, 1000 - 39), 13);
  EXPECT_TRUE(carDrawing.images[0].shown);
  EXPECT_EQ(carDrawing.images[0].colour, 14);
  eraseCar(1);
  EXPECT_EQ(pixelAt(1000 + 500, 1000 + 39), 0);
  EXPECT_EQ(pixelAt(1000 + 500, 1000 - 39), 13) << "the other car stays";
  eraseCar(-1);
  EXPECT_EQ(planPixels(), plan);
  EXPECT_FALSE(carDrawing.images[1].shown);
}

TEST_F(CarDrawing, TheRearSwingsOutByOnePointThreeTimesTheDrift) {
  drawCarOnStraight(1, 500, 0, 1, 1, 14);
  // A copy, because the next draw for this lane reuses images[0].
  const CarImage inSlot = carDrawing.images[0];
  eraseCar(1);
  drawCarOnStraight(1, 500, 70, 1, 1, 14);
  const CarImage drifting = carDrawing.images[0];
  eraseCar(1);
  // Heading 0, turn sign +1: the rear moves 91 mm toward -y, x unchanged.
  const int32_t rearY = 1000 + 39;
  EXPECT_EQ(drifting.rearPixel[0], inSlot.rearPixel[0]);
  // Drift 70 times 1.3 gives 91, so the rear goes from y = 1039 to 948. Both ends are mapped
  // before subtracting, which keeps the rounding of each to whole pixels.
  EXPECT_EQ(drifting.rearPixel[1] - inSlot.rearPixel[1],
            planToScreenY(static_cast<int16_t>(rearY - 91)) - planToScreenY(static_cast<int16_t>(rearY)));
  EXPECT_EQ(drifting.frontPixel[0], inSlot.frontPixel[0]);
  EXPECT_EQ(drifting.frontPixel[1], inSlot.frontPixel[1]);
}

TEST_F(CarDrawing, TheSideOfALine) {
  const PlanPoint a{0, 0}, b{0, 100};  // upward
  // The result is 1 only to the right of the direction of travel; swapping the ends, as in the
  // last check, swaps the sides.
  EXPECT_EQ(sideOfLine(a, b, PlanPoint{5, 50}), 1);
  EXPECT_EQ(sideOfLine(a, b, PlanPoint{-5, 50}), 0);
  EXPECT_EQ(sideOfLine(a, b, PlanPoint{0, 50}), 0) << "on the line";
  EXPECT_EQ(sideOfLine(b, a, PlanPoint{-5, 50}), 1);
}

TEST_F(CarDrawing, ACarOnACoveredPartIsHiddenBetweenTheBandsEdges) {
  // A band across part 1 between x = 1500 and x = 2000.
  track.coverEdge[0] = {{1500, 0}, {1500, 4800}};
  track.coverEdge[1] = {{2000, 0}, {2000, 4800}};
  track.parts[1].coverFlag = 'J';
  const std::vector<int> plan = planPixels();
  struct Case {
    int32_t position;
    // Part 1 starts at x = 1000, so these are x = 1300, 1450, 1700, 1900 and 2100; only 1700 and
    // 1900 lie within the band.
    bool shown;
  } cases[] = {{300, true}, {450, true}, {700, false}, {900, false}, {1100, true}};
  for (const Case& c : cases) {
    drawCarOnStraight(1, c.position, 0, 1, 1, 14);
    EXPECT_EQ(carDrawing.images[0].shown, c.shown) << "at " << c.position;
    EXPECT_EQ(pixelAt(1000 + c.position, 1039) == 14, c.shown) << "at " << c.position;
    // Erasing must also leave the plan unchanged when the car was hidden and nothing of it showed.
    eraseCar(1);
    EXPECT_EQ(planPixels(), plan) << "at " << c.position;
  }
  track.parts[1].coverFlag = 'N';
  drawCarOnStraight(1, 900, 0, 1, 1, 14);
  EXPECT_TRUE(carDrawing.images[0].shown) << "a part that is not covered shows its car in the band too";
  eraseCar(1);
}

TEST_F(CarDrawing, InTheArcTheCarLiesOnItsLaneRadius) {
  // Part 1's arc: centre (3000, 1610); at 90 degrees into the left turn the
  // car is on the far right of the circle, heading up.
  drawCarOnCurve(1, 90, 0, 1, 14);
  // The centre line's radius is 1610 - 1000 = 610. In a left turn lane 0 is the inner one, 610 -
  // 39 = 571, and the other lane runs at 610 + 39 = 649.
  EXPECT_EQ(pixelAt(3000 + 571, 1610), 14);
  eraseCar(1);
  drawCarOnCurve(1, 90, 0, -1, 13);
  EXPECT_EQ(pixelAt(3000 + 649, 1610), 13);
  eraseCar(-1);
}

// Runs the race fixture in the mode of letter c, where the two-colour rule applies.
class TwoColourCarDrawing : public RaceFixture {
  char modeLetter() const override { return 'c'; }
};

TEST_F(TwoColourCarDrawing, LaneZerosCarIsLongerOnStraightsAndSetsTheLengthForArcs) {
  ASSERT_TRUE(displayInfo.monoRule);
  drawCarOnStraight(1, 500, 0, 1, 1, 14);
  EXPECT_EQ(carDrawing.halfLength, 70);
  // This car is in the other lane, whose own straight length is 50, yet the 70 left by lane 0
  // stays in force.
  drawCarOnCurve(1, 90, 0, -1, 13);
  EXPECT_EQ(carDrawing.halfLength, 70) << "the arc takes the length of the latest straight drawing";
  drawCarOnStraight(1, 500, 0, 1, -1, 13);
  EXPECT_EQ(carDrawing.halfLength, 50);
  eraseCar(1);
  eraseCar(-1);
}

}  // namespace
