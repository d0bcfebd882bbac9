#include "race/demo_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "race/race_data.h"
#include "track/track.h"

namespace {

// A hand-made part table: part 1 a long straight into a half circle, part 2
// a short straight into a 30 degree arc, part 3 a pure arc, then the end.
// Centre radius 610 (class 4) turning left: lane 0 runs on 571 mm, lane 1 on
// 649 mm, so the arc limits are 5,710,000 and 6,490,000 mm^2/s^2.
constexpr int32_t LANE0_RADIUS = 571;
constexpr int32_t LANE1_RADIUS = 649;
constexpr int32_t LANE0_LIMIT = LANE0_RADIUS * 10000;

class DemoDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    resetTrack();
    resetRaceData();
    setPart(1, 2000, 180);
    setPart(2, 500, 30);
    setPart(3, 0, 90);
    track.parts[4].number = 4;
    track.parts[4].kind = 'E';
    race.state = Demo;
    race.computerDrives[0] = race.computerDrives[1] = 1;
  }

  static void setPart(int16_t index, int32_t straight, int16_t arcAngle) {
    TrackPart& part = track.parts[index];
    part.number = index;
    part.kind = 'M';
    part.lengthOrRef = static_cast<int16_t>(straight);
    part.radiusClass = 4;
    part.turn = 'L';
    part.arcAngle = arcAngle;
    part.straightLength = straight;
    part.radius[0] = LANE1_RADIUS;
    part.radius[1] = 610;
    part.radius[2] = LANE0_RADIUS;
  }

  // The car of lane on part index, already seen there by the driver (so no
  // learning happens unless a test wants it).
  static void placeCar(int lane, int16_t index, int16_t inCurve, int32_t position, int32_t speed) {
    Car& car = race.cars[lane];
    car.partIndex = index;
    car.inCurve = inCurve;
    car.position = position;
    car.speed = speed;
    car.level = 7;  // no real level: the driver must set one
    race.lastDemoPart[lane] = index;
  }

  static int16_t decide(int lane) {
    chooseLevel(lane);
    return race.cars[lane].level;
  }
};

struct Decision {
  const char* what;
  int lane;
  int16_t part;
  int16_t inCurve;
  int32_t position;
  int32_t speed;
  int32_t exitLimit;  // learned exit limit of the part, 0 for none
  int16_t level;
};

// Worked by hand. On part 1's straight (2000 mm) lane 0 at 3000 mm/s needs
// (9,000,000 - 5,710,000) / 5800 = 567 mm to brake to the arc's limit; the
// slow stretch begins 1256 mm before the braking point.
const Decision DECISIONS[] = {
    {"straight, far from the braking point: fast", 0, 1, 0, 0, 3000, 0, 2},
    {"straight, last mm before the slow stretch", 0, 1, 0, 176, 3000, 0, 2},
    {"straight, slow stretch begins (744 not above 744)", 0, 1, 0, 177, 3000, 0, 1},
    {"straight, last mm of the slow stretch", 0, 1, 0, 1432, 3000, 0, 1},
    {"straight, braking point reached exactly", 0, 1, 0, 1433, 3000, 0, 0},
    {"straight, past the braking point", 0, 1, 0, 1900, 3000, 0, 0},
    // Below the limit the distance is negative; on the straight the exit's
    // distance (0 while nothing is learned) replaces it, so the slow stretch
    // begins 1256 mm before the arc.
    {"straight, below the limit, fast", 0, 1, 0, 743, 2000, 0, 2},
    {"straight, below the limit, slow from 744", 0, 1, 0, 744, 2000, 0, 1},
    {"straight, below the limit, never off", 0, 1, 0, 1999, 2000, 0, 1},
    // Lane 1 has the larger radius of this left turn: 6,490,000, so at
    // 3000 mm/s it needs (9,000,000 - 6,490,000) / 5800 = 432 mm.
    {"straight, lane 1 radius, slow stretch", 1, 1, 0, 312, 3000, 0, 1},
    {"straight, lane 1 radius, still fast", 1, 1, 0, 311, 3000, 0, 2},
    {"straight, lane 1 radius, off", 1, 1, 0, 1568, 3000, 0, 0},
    // A learned exit limit of 2,000,000 on part 2 (500 mm straight, 30 degree
    // arc) at 2800 mm/s: (7,840,000 - 2,000,000) / 5800 = 1006 mm, less the
    // lane's arc of 571 * 30 / 57 = 300 mm gives 706 mm, beyond the straight;
    // the arc's own limit needs only 367 mm.
    {"straight, exit limit beyond the arc: off", 0, 2, 0, 0, 2800, 2000000, 0},
    {"straight, arc limit alone allows slow", 0, 2, 0, 0, 2800, 0, 1},
    // Exit limit on part 1 (2000 mm, 180 degrees): 1206 - 1803 < 567, the
    // arc's own limit binds.
    {"straight, exit limit shorter than the arc's", 0, 1, 0, 1433, 3000, 2000000, 0},
    {"straight, exit limit shorter than the arc's, slow", 0, 1, 0, 1432, 3000, 2000000, 1},

    // In part 1's arc (180 degrees) lane 0: off at or above the limit speed
    // (2390^2 = 5,712,100), slow from 2 v^2 >= limit (1690), fast below.
    {"arc, above the limit: off", 0, 1, 1, 0, 2390, 0, 0},
    {"arc, just below the limit: slow", 0, 1, 1, 0, 2389, 0, 1},
    {"arc, 2 v^2 reaches the limit: slow", 0, 1, 1, 90, 1690, 0, 1},
    {"arc, 2 v^2 below the limit: fast", 0, 1, 1, 90, 1689, 0, 2},
    {"arc, 20 degrees left: off above the limit", 0, 1, 1, 160, 3000, 0, 0},
    {"arc, 19 degrees left: accelerate out", 0, 1, 1, 161, 3000, 0, 2},
    {"arc, lane 1 at 2390 is below its limit", 1, 1, 1, 0, 2390, 0, 1},
    // Exit limit 4,000,000 at 2300 mm/s: (5,290,000 - 4,000,000) / 5800 =
    // 222 mm, 222 * 57 / 571 = 22 degrees before the end of the arc.
    {"arc, exit braking point reached", 0, 1, 1, 158, 2300, 4000000, 0},
    {"arc, one degree before the exit braking point", 0, 1, 1, 157, 2300, 4000000, 1},
    {"arc, exit braking inside the last 20 degrees", 0, 1, 1, 170, 2300, 4000000, 0},
    {"arc, slower than the exit limit: accelerate out", 0, 1, 1, 170, 1000, 4000000, 2},
};

TEST_F(DemoDriver, DecisionsOnStraightsAndInArcs) {
  for (const Decision& d : DECISIONS) {
    SCOPED_TRACE(d.what);
    SetUp();
    track.parts[d.part].exitLimit[d.lane] = d.exitLimit;
    placeCar(d.lane, d.part, d.inCurve, d.position, d.speed);
    EXPECT_EQ(decide(d.lane), d.level);
  }
}

// Standing cars have negative braking distances: the driver never switches
// off then, on a straight it takes the slow or fast level by the margin, in
// an arc always the fast one.
TEST_F(DemoDriver, AtStandstillNeverSwitchesOff) {
  for (int lane = 0; lane < 2; ++lane) {
    for (int32_t exitLimit : {0, 2000000, LANE0_LIMIT + 1}) {
      for (int32_t position = 0; position < 2000; position += 50) {
        SCOPED_TRACE(testing::Message() << "lane " << lane << " exit " << exitLimit << " at " << position);
        SetUp();
        track.parts[1].exitLimit[lane] = exitLimit;
        placeCar(lane, 1, 0, position, 0);
        EXPECT_NE(decide(lane), 0);
        if (position < 500) {
          EXPECT_EQ(race.cars[lane].level, 2);
        }
        if (position > 1900) {
          EXPECT_EQ(race.cars[lane].level, 1);
        }
      }
      for (int32_t position = 0; position < 180; position += 5) {
        SCOPED_TRACE(testing::Message() << "lane " << lane << " exit " << exitLimit << " arc " << position);
        SetUp();
        track.parts[1].exitLimit[lane] = exitLimit;
        placeCar(lane, 1, 1, position, 0);
        EXPECT_EQ(decide(lane), 2);
      }
    }
  }
}

TEST_F(DemoDriver, ArcLimitIsWorkedOutOnceAndKept) {
  placeCar(1, 1, 1, 0, 0);
  chooseLevel(1);
  EXPECT_EQ(track.parts[1].arcLimit[1], LANE1_RADIUS * 10000);
  EXPECT_EQ(track.parts[1].arcLimit[0], 0);  // the other lane's is its own
  // A kept value wins over the radius: at 1000 mm/s the car is then at the
  // limit and switches off, where 6,490,000 would let it accelerate.
  track.parts[1].arcLimit[1] = 1000000;
  placeCar(1, 1, 1, 0, 1000);
  EXPECT_EQ(decide(1), 0);
  EXPECT_EQ(track.parts[1].arcLimit[1], 1000000);
}

// The margin against a human who has completed 3 laps; a computer opponent
// (the demonstration) never makes the driver bold.
struct Opponent {
  int lane;
  int16_t otherLaps;
  int16_t otherIsComputer;
  int16_t level;
};

TEST_F(DemoDriver, BoldOnlyAgainstAHumanWithThreeLaps) {
  // 3000 mm/s at 400 mm on part 1: 967 mm (lane 0) or 832 mm (lane 1) with
  // the braking distance; inside the slow stretch, well before the braking
  // point.
  const Opponent cases[] = {
      {0, -1, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 2}, {0, 9, 0, 2}, {0, 3, 1, 1},
      {0, 10, 1, 1}, {1, 2, 0, 1}, {1, 3, 0, 2}, {1, 3, 1, 1},
  };
  for (const Opponent& c : cases) {
    SCOPED_TRACE(testing::Message() << "lane " << c.lane << " other laps " << c.otherLaps << " computer "
                                    << c.otherIsComputer);
    SetUp();
    const int other = 1 - c.lane;
    race.state = Racing;
    race.computerDrives[c.lane] = 1;
    race.computerDrives[other] = c.otherIsComputer;
    race.laps[other] = c.otherLaps;
    race.laps[c.lane] = 0;
    placeCar(c.lane, 1, 0, 400, 3000);
    EXPECT_EQ(decide(c.lane), c.level);
  }
}

TEST_F(DemoDriver, BoldDriverStillBrakesAtTheBrakingPoint) {
  race.computerDrives[1] = 0;
  race.laps[1] = 5;
  placeCar(0, 1, 0, 1432, 3000);
  EXPECT_EQ(decide(0), 2);
  placeCar(0, 1, 0, 1433, 3000);
  EXPECT_EQ(decide(0), 0);
}

// Arriving on part 2 (500 mm) at 3900 mm/s needs (15,210,000 - 5,710,000)
// / 5800 = 1637 mm: part 1 learns to be left at most at the speed whose
// square is 500 * 5800 + 5,710,000.
constexpr int32_t PART2_EXIT = 500 * 5800 + LANE0_LIMIT;

TEST_F(DemoDriver, ArrivingTooFastTeachesThePartBefore) {
  placeCar(0, 2, 0, 0, 3900);
  race.lastDemoPart[0] = 1;
  EXPECT_EQ(decide(0), 0);
  EXPECT_EQ(track.parts[1].exitLimit[0], PART2_EXIT);
  EXPECT_EQ(track.parts[2].exitLimit[0], 0);
  EXPECT_EQ(track.parts[1].exitLimit[1], 0);  // per lane
  EXPECT_EQ(race.lastDemoPart[0], 2);
}

TEST_F(DemoDriver, ArrivingSlowEnoughTeachesNothing) {
  // 2800 mm/s: (7,840,000 - 5,710,000) / 5800 = 367 mm, within the 500.
  placeCar(0, 2, 0, 0, 2800);
  race.lastDemoPart[0] = 1;
  chooseLevel(0);
  EXPECT_EQ(track.parts[1].exitLimit[0], 0);
  EXPECT_EQ(race.lastDemoPart[0], 2);
}

TEST_F(DemoDriver, LearnsAtMostOncePerPartEntry) {
  placeCar(0, 2, 0, 0, 3900);
  race.lastDemoPart[0] = 1;
  chooseLevel(0);
  ASSERT_EQ(track.parts[1].exitLimit[0], PART2_EXIT);
  // Later decisions on the same part, still too fast, learn nothing more.
  track.parts[1].exitLimit[0] = 0;
  for (int32_t position = 10; position < 500; position += 100) {
    race.cars[0].position = position;
    chooseLevel(0);
  }
  EXPECT_EQ(track.parts[1].exitLimit[0], 0);
  EXPECT_EQ(track.parts[2].exitLimit[0], 0);  // nor into the part itself
  // The next entry of the part learns again.
  race.cars[0].partIndex = 3;
  race.cars[0].inCurve = 1;
  race.cars[0].speed = 100;
  chooseLevel(0);
  race.cars[0].partIndex = 2;
  race.cars[0].inCurve = 0;
  race.cars[0].position = 0;
  race.cars[0].speed = 3900;
  chooseLevel(0);
  EXPECT_EQ(track.parts[3].exitLimit[0], PART2_EXIT);
}

TEST_F(DemoDriver, FirstDecisionWritesIntoTheSpareEntry) {
  EXPECT_EQ(race.lastDemoPart[1], 0);
  placeCar(1, 2, 0, 0, 3900);
  race.lastDemoPart[1] = 0;
  chooseLevel(1);
  EXPECT_EQ(track.parts[0].exitLimit[1], 500 * 5800 + LANE1_RADIUS * 10000);
  for (int16_t i = 1; i <= 4; ++i) EXPECT_EQ(track.parts[i].exitLimit[1], 0) << "part " << i;
  EXPECT_EQ(race.lastDemoPart[1], 2);
}

// A part without a straight is entered in its arc: arriving above the arc's
// limit, the part before learns exactly that arc's limit.
TEST_F(DemoDriver, PureArcTeachesItsArcLimit) {
  for (int lane = 0; lane < 2; ++lane) {
    SCOPED_TRACE(lane);
    SetUp();
    placeCar(lane, 3, 1, 0, 2700);
    race.lastDemoPart[lane] = 2;
    EXPECT_EQ(decide(lane), 0);
    EXPECT_EQ(track.parts[2].exitLimit[lane], track.parts[3].arcLimit[lane]);
    EXPECT_EQ(track.parts[2].exitLimit[lane], (lane == 0 ? LANE0_RADIUS : LANE1_RADIUS) * 10000);
  }
}

TEST_F(DemoDriver, PureArcBelowItsLimitTeachesNothing) {
  placeCar(0, 3, 1, 0, 2000);
  race.lastDemoPart[0] = 2;
  chooseLevel(0);
  EXPECT_EQ(track.parts[2].exitLimit[0], 0);
}

// In the arc the learning uses the arc's braking distance, not the exit's:
// entering part 2's arc below its limit but 739 mm of braking above the
// learned exit limit teaches the part before nothing.
TEST_F(DemoDriver, InTheArcOnlyTheArcLimitTeaches) {
  track.parts[2].exitLimit[0] = 1000000;
  placeCar(0, 2, 1, 0, 2300);
  race.lastDemoPart[0] = 1;
  EXPECT_EQ(decide(0), 0);  // 73 degrees of braking in a 30 degree arc
  EXPECT_EQ(track.parts[1].exitLimit[0], 0);
}

// Data that was never laid out has a lane radius of 0: no division by zero,
// the arc limit stays unknown, and any speed in the arc is at the limit.
TEST_F(DemoDriver, ZeroRadiusIsDefined) {
  track.parts[1].radius[0] = track.parts[1].radius[1] = track.parts[1].radius[2] = 0;
  placeCar(0, 1, 1, 0, 1000);
  EXPECT_EQ(decide(0), 0);
  EXPECT_EQ(track.parts[1].arcLimit[0], 0);
  track.parts[1].exitLimit[0] = 1;
  placeCar(0, 1, 1, 0, 1000);
  EXPECT_EQ(decide(0), 0);  // 172 mm to the exit speed are 9804 degrees on 1 mm
}

// Absurd values wrap at 32 bits as in the original, without overflowing.
TEST_F(DemoDriver, AbsurdStraightWrapsDefined) {
  track.parts[2].straightLength = -2000000000;
  placeCar(0, 2, 0, 0, 100000);
  race.lastDemoPart[0] = 1;
  // 100000^2 wraps to 1,410,065,408: a braking distance of 242,130 mm, far
  // beyond the (negative) straight, so the part before learns.
  EXPECT_EQ(decide(0), 0);
  const uint32_t expected = static_cast<uint32_t>(-2000000000LL * 5800 + LANE0_LIMIT);
  EXPECT_EQ(track.parts[1].exitLimit[0], static_cast<int32_t>(expected));
}

}  // namespace
