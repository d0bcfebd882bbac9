/*
 * Checks the cosine table behind cosDeg and sinDeg and the mapping of plan coordinates to screen
 * columns and rows. The fixture fills cosTable before each test, since the folded angles are read
 * from it. useScreen writes the screen limits into displayInfo, from which planToScreenX and
 * planToScreenY take their scale, so it has to run before they are called.
 */
#include "plan/plan_coords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "plan/display_info.h"

namespace {

struct ScreenSize {
  int32_t maxX;
  int32_t maxY;
};

class PlanCoords : public ::testing::Test {
 protected:
  void SetUp() override { initAngleTable(); }
  void useScreen(ScreenSize s) {
    displayInfo.maxX = s.maxX;
    displayInfo.maxY = s.maxY;
  }
};

constexpr ScreenSize VGA{639, 479};
constexpr ScreenSize CGA{639, 199};
constexpr ScreenSize HERCULES{719, 347};

TEST_F(PlanCoords, TableHoldsCosinesOfWholeDegrees) {
  EXPECT_EQ(cosTable[0], 1.0);
  EXPECT_EQ(cosTable[60], std::cos(60 * std::numbers::pi / 180.0));
  // Pi / 2 is rounded as a double, which leaves this cosine slightly above zero; cosDeg passes
  // that residue on with its sign turned.
  EXPECT_GT(cosTable[90], 0.0);
  EXPECT_LT(cosTable[90], 1e-16);
}

TEST_F(PlanCoords, CosineFoldsEveryAngleOntoTheTable) {
  struct Case {
    int16_t n;
    double expected;
  };
  // Whole turns drop out, as in 725 - 720 = 5. From 90 to 270 the table is read at the distance
  // from 180 with the sign turned, so 120 gives -cosTable[60] and 200 gives -cosTable[20].
  const Case cases[] = {
      {0, 1.0},
      {180, -1.0},
      {-30, cosTable[30]},
      {725, cosTable[5]},
      {120, -cosTable[60]},
      {90, -cosTable[90]},
      {270, -cosTable[90]},
      {359, cosTable[1]},
      {360, 1.0},
      {-360, 1.0},
      {-180, -1.0},
      {200, -cosTable[20]},
      {-32768, cosTable[8]},  // -32768 + 91 * 360 = -8
  };
  for (const Case& c : cases) EXPECT_EQ(cosDeg(c.n), c.expected) << "n = " << c.n;
}

TEST_F(PlanCoords, CosineOfRightAngleIsATinyNegativeValue) {
  EXPECT_LT(cosDeg(90), 0.0);
  EXPECT_GT(cosDeg(90), -1e-16);
  EXPECT_EQ(std::signbit(cosDeg(270)), true);
  EXPECT_EQ(cosDeg(120), -cosTable[60]);
  EXPECT_NEAR(cosDeg(120), -0.5, 1e-15);
}

TEST_F(PlanCoords, SineIsTheCosineNinetyDegreesEarlier) {
  EXPECT_EQ(sinDeg(90), 1.0);
  // sinDeg(0) is cosDeg(-90), so it returns the tiny negative residue rather than 0.
  EXPECT_EQ(sinDeg(0), -cosTable[90]);
  EXPECT_EQ(sinDeg(180), -cosTable[90]);
  EXPECT_EQ(sinDeg(270), -1.0);
  EXPECT_EQ(sinDeg(30), cosTable[60]);
  EXPECT_EQ(sinDeg(-90), -1.0);
  // The shift by 90 wraps in 16 bits: -32768 - 90 becomes 32678.
  EXPECT_EQ(sinDeg(-32768), cosDeg(32678));
}

TEST_F(PlanCoords, MapsPlanEdgesOntoTheScreen) {
  struct Case {
    ScreenSize screen;
    int16_t x, column;
    int16_t y, row;
  };
  // The column is x * width / 6400 cut toward zero, so -5 gives -0.5 and column 0, while -15 gives
  // column -1. Rows count up from the bottom: on CGA y = 24 is exactly one row, 199 - 1 = 198.
  const Case cases[] = {
      {VGA, 0, 0, 0, 479},
      {VGA, 6400, 640, 4800, -1},
      {VGA, 3205, 320, 2405, 239},
      {VGA, -5, 0, -5, 479},
      {VGA, -15, -1, -15, 480},
      {CGA, 6399, 639, 4799, 0},
      {CGA, 0, 0, 23, 199},
      {CGA, 100, 10, 24, 198},
      {HERCULES, 6400, 720, 4800, -1},
      {HERCULES, 1000, 112, 1000, 275},
      {HERCULES, 3200, 360, 2400, 173},
  };
  for (const Case& c : cases) {
    useScreen(c.screen);
    EXPECT_EQ(planToScreenX(c.x), c.column) << "x = " << c.x << " on " << c.screen.maxX;
    EXPECT_EQ(planToScreenY(c.y), c.row) << "y = " << c.y << " on " << c.screen.maxY;
  }
}

TEST_F(PlanCoords, ExtremeCoordinatesStaySigned32BitProducts) {
  useScreen(HERCULES);
  // 32767 * 720 needs 32 bits; the product must not be cut to 16 bits first.
  EXPECT_EQ(planToScreenX(32767), static_cast<int16_t>(32767 * 720 / 6400));
  EXPECT_EQ(planToScreenX(-32768), static_cast<int16_t>(-32768 * 720 / 6400));
  // 347 - (32767 * 348 / 4800) = 347 - 2375, a negative row above the screen.
  EXPECT_EQ(planToScreenY(32767), 347 - 2375);
  // -32768 * 348 / 4800 = -2375.68 is cut toward zero, so this row lies as far below 347 as the
  // other extreme lies above it.
  EXPECT_EQ(planToScreenY(-32768), 347 + 2375);
}

}  // namespace
