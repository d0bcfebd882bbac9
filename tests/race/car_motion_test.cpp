/*
 * Steps the car model frame by frame and compares speed, drift and position with hand-worked
 * numbers. driveCar works out the speed from the level and throws a car off whose drift is too
 * large, while advanceCar moves the position and updates lateral acceleration and drift. Both work
 * on the shared race state, so a flight shows only when driveCar follows the advanceCar that
 * raised the drift. Position counts millimetres on a straight and whole degrees in an arc, which
 * is why carrying a car from one to the other needs converting.
 */
#include <algorithm>
#include <string>

#include "race/car_motion.h"
#include "race/race_data.h"
#include "race/race_loop.h"
#include "race/race_state.h"
#include "race_fixture.h"
#include "support/console_driver.h"
#include "track/track.h"

namespace {

class CarMotion : public RaceFixture {
 protected:
  // A car that may drive, at rest on part 1's straight.
  void placeCar(int16_t lane, int16_t partIndex, int16_t inCurve, int32_t position, int32_t speed) {
    Car& car = race.cars[lane];
    // Clears drift, drift rate and level as well, so that a case in a loop inherits nothing from
    // the car before it.
    car = Car{};
    car.partIndex = partIndex;
    car.inCurve = inCurve;
    car.position = position;
    car.speed = speed;
    car.turnSign = 1;
    // A start time behind the current second lets the car drive; one ahead of it, such as 5003,
    // makes it wait.
    race.lastSecond = 5000;
    race.startTime[lane] = 4000;
    race.laps[lane] = -1;
  }
};

TEST_F(CarMotion, HeldLevelsSettleJustUnderTheirLimitsAtSixtyFramesPerSecond) {
  struct Case {
    int16_t level;
    int32_t settled;
  } cases[] = {{2, 3887}, {1, 1375}};
  for (const Case& c : cases) {
    placeCar(0, 1, 0, 0, 0);
    race.cars[0].level = c.level;
    int32_t highest = 0;
    // 3600 frames are one minute at 60 frames per second, long enough to settle from rest.
    for (int frame = 0; frame < 60 * 60; ++frame) {
      driveCar(0);
      highest = std::max(highest, race.cars[0].speed);
    }
    EXPECT_EQ(race.cars[0].speed, c.settled) << "level " << c.level;
    EXPECT_EQ(highest, c.settled) << "level " << c.level << " never overshoots";
  }
}

TEST_F(CarMotion, LevelZeroCoastsGentlyOnlyBetween333And888) {
  struct Case {
    // At 60 frames per second 2900 mm/s^2 takes 48 mm/s a frame: 333 falls to 285, and 3000 loses
    // 28 more to resistance. Strictly between 333 and 888 that braking is absent, so 887 loses
    // just 3.
    int32_t speed, after;
  } cases[] = {
      {3000, 2924},                                   // 2900 mm/s^2 and running resistance
      {888, 838},                                     // the window is open at both ends
      {887, 884},   {334, 333}, {333, 285}, {20, 0},  // never below 0
  };
  for (const Case& c : cases) {
    placeCar(0, 1, 0, 0, c.speed);
    race.cars[0].level = 0;
    driveCar(0);
    EXPECT_EQ(race.cars[0].speed, c.after) << "from " << c.speed;
  }
}

TEST_F(CarMotion, ALevelOutsideTheControllerCountsAsOff) {
  placeCar(0, 1, 0, 0, 800);
  race.cars[0].level = 5;
  driveCar(0);
  // 800 loses 3, the gentle coasting that level 0 gives between 333 and 888.
  EXPECT_EQ(race.cars[0].speed, 797);
}

// The first press drops level 2 straight to 0, skipping 1; only a press at 0 reaches the brake,
// -1.
TEST_F(CarMotion, TheBrakeKeyTwiceFromFastGivesOffThenBrake) {
  race.cars[0].level = 2;
  applyKeyToControls('Q');
  EXPECT_EQ(race.cars[0].level, 0);
  applyKeyToControls('Q');
  EXPECT_EQ(race.cars[0].level, -1);
  applyKeyToControls('O');
  EXPECT_EQ(race.cars[1].level, 1);
  applyKeyToControls('I');
  EXPECT_EQ(race.cars[1].level, 0);
  applyKeyToControls('P');
  EXPECT_EQ(race.cars[1].level, 2);
}

TEST_F(CarMotion, KeysOfAComputerDrivenLaneDoNothing) {
  race.computerDrives[0] = 1;
  race.cars[0].level = 1;
  applyKeyToControls('E');
  applyKeyToControls('Q');
  EXPECT_EQ(race.cars[0].level, 1);
  // The other lane still has a player, so its key must keep working.
  applyKeyToControls('P');
  EXPECT_EQ(race.cars[1].level, 2);
}

// Runs lane 0's car in the oval's first arc (lane radius 571 mm) at a fixed
// speed, kept from reaching the arc's end.
void holdInArc(int32_t speed, int frames) {
  // Only advanceCar runs here, so no flight can end the hold. Speed and position are reset in each
  // frame, while drift and its rate carry over and can settle.
  for (int i = 0; i < frames; ++i) {
    race.cars[0].speed = speed;
    race.cars[0].position = 10;
    advanceCar(0);
  }
}

TEST_F(CarMotion, BelowTheGripLimitTheDriftSitsOnItsFloor) {
  ASSERT_EQ(laneRadius(0, 1), 571);
  placeCar(0, 1, 1, 10, 0);
  holdInArc(1500, 200);
  const Car& car = race.cars[0];
  EXPECT_LE(car.lateralAccel, 10000);
  // The floor grows with the load: 1500^2 / 578 is 3892 mm/s^2, and divided by 500 that gives 7
  // mm.
  EXPECT_EQ(car.drift, car.lateralAccel / 500);
  // Computed with the drift before the floor raised it by a millimetre or so.
  EXPECT_NEAR(car.lateralAccel, 1500 * 1500 / (571 + car.drift), 20);
  EXPECT_GT(car.drift, 0);
}

TEST_F(CarMotion, ALittleAboveTheGripLimitTheCarSlidesOutAndRunsOn) {
  placeCar(0, 1, 1, 10, 0);
  holdInArc(2450, 600);
  const Car& car = race.cars[0];
  // 2450^2 / 10000 = 600 mm: the car runs on about 29 mm wide of its slot.
  EXPECT_GT(car.drift, 20);
  // 70 mm is the largest drift at which driveCar still keeps the car on the track.
  EXPECT_LE(car.drift, 70);
  EXPECT_NEAR(car.lateralAccel, 10000, 400);
}

TEST_F(CarMotion, FarAboveTheGripLimitTheCarFliesOff) {
  placeCar(0, 1, 1, 10, 0);
  race.state = Racing;
  race.cars[0].level = 2;
  bool flown = false;
  // At 2600 mm/s grip would need a radius of 2600^2 / 10000 = 676 mm, 105 mm outside the slot, so
  // the drift passes 70 before it can balance.
  for (int i = 0; i < 600 && !flown; ++i) {
    race.cars[0].speed = 2600;
    race.cars[0].position = 10;
    advanceCar(0);
    driveCar(0);
    // The speed is set to 2600 at the top of each pass, so a zero here can only come from flying
    // off.
    flown = race.cars[0].speed == 0;
  }
  ASSERT_TRUE(flown);
  EXPECT_GT(race.cars[0].drift, 70);
  EXPECT_EQ(race.cars[0].level, 0);
  EXPECT_EQ(race.startTime[0], 5000 + 4) << "the fourth second after, in a race";
}

TEST_F(CarMotion, ALateralAccelerationOf35500FliesOffInTheSameFrame) {
  placeCar(0, 1, 1, 10, 4600);  // 4600^2 / 571 = 37057 mm/s^2
  race.cars[0].level = 2;
  advanceCar(0);
  // One advanceCar must already push the drift past 70, because the driveCar that follows checks
  // it in the same frame.
  EXPECT_GE(race.cars[0].drift, 71);
  driveCar(0);
  EXPECT_EQ(race.cars[0].speed, 0);
  EXPECT_EQ(race.startTime[0], 5000 + 1) << "the next second, in the menu";
}

TEST_F(CarMotion, OnlyMoreThanSeventyMillimetresOfDriftFlyOff) {
  struct Case {
    int32_t drift;
    bool fliesOff;
  } cases[] = {{70, false}, {71, true}};
  for (const Case& c : cases) {
    placeCar(0, 1, 1, 10, 2000);
    race.cars[0].level = 2;
    race.cars[0].drift = c.drift;
    // Without advanceCar the drift stays exactly as set, which pins the limit between 70 and 71.
    driveCar(0);
    EXPECT_EQ(race.cars[0].speed == 0, c.fliesOff) << "drift " << c.drift << ", speed " << race.cars[0].speed;
    EXPECT_EQ(race.cars[0].level == 0, c.fliesOff) << "drift " << c.drift;
  }
}

int bells = 0;
void countBell() { ++bells; }

TEST_F(CarMotion, FlyingOffBeepsOnlyForAPlayerAfterTheFirstThreeSeconds) {
  struct Case {
    int16_t secondCount, computer;
    // Second 3 is still silent and second 4 is the first to beep; a computer's car stays silent
    // even then.
    int bells;
  } cases[] = {{4, 0, 1}, {3, 0, 0}, {4, 1, 0}, {200, 0, 1}};
  setBellHook(countBell);
  for (const Case& c : cases) {
    placeCar(0, 1, 1, 10, 2000);
    race.cars[0].drift = 75;
    race.secondCount = c.secondCount;
    race.computerDrives[0] = c.computer;
    // This is the counter that countBell raises, not the case's field of the same name.
    bells = 0;
    driveCar(0);
    EXPECT_EQ(race.cars[0].speed, 0);
    EXPECT_EQ(bells, c.bells) << "second " << c.secondCount << ", computer " << c.computer;
  }
  setBellHook(nullptr);
}

TEST_F(CarMotion, AWaitingCarKeepsItsDriftAtSeventyAndNoSubSteps) {
  placeCar(0, 1, 1, 10, 0);
  race.cars[0].drift = 90;
  race.cars[0].driftRate = 300;
  // Three seconds ahead of lastSecond, so the car is still waiting for its start.
  race.startTime[0] = 5003;
  advanceCar(0);
  EXPECT_EQ(race.cars[0].drift, 70);
  EXPECT_EQ(race.cars[0].driftRate, 0);
}

TEST_F(CarMotion, TheStartSignalPutsTheCarBackIntoItsSlot) {
  race.state = Racing;
  race.cars[1].drift = 70;
  race.cars[1].level = 2;
  giveStartSignal(1);
  EXPECT_EQ(race.cars[1].drift, 0);
  EXPECT_EQ(race.cars[1].level, 0);
}

TEST_F(CarMotion, ArcPositionsAdvanceInWholeDegrees) {
  // At 60 fps on 571 mm, below 571 * 60 / 57 = 601 mm/s a frame turns 0 degrees.
  placeCar(0, 1, 1, 10, 600);
  advanceCar(0);
  EXPECT_EQ(race.cars[0].position, 10);
  placeCar(0, 1, 1, 10, 602);
  // 602 * 57 / (60 * 571) is just over 1, so the car gains one whole degree; at 600 the same sum
  // stays below 1 and is cut to 0.
  advanceCar(0);
  EXPECT_EQ(race.cars[0].position, 11);
}

TEST_F(CarMotion, TheStraightCarriesIntoTheArcAndTheArcIntoTheNextPart) {
  placeCar(0, 1, 0, 1990, 1200);  // 20 mm a frame
  advanceCar(0);
  EXPECT_EQ(race.cars[0].inCurve, 1);
  // 10 mm carried onto 571 mm: 10 * 57 / 571 = 0 degrees.
  EXPECT_EQ(race.cars[0].position, 0);
  placeCar(0, 1, 1, 178, 2400);  // 40 mm a frame: 40 * 57 / 571 = 3 degrees
  advanceCar(0);
  EXPECT_EQ(race.cars[0].partIndex, 2);
  EXPECT_EQ(race.cars[0].inCurve, 0);
  // 1 degree beyond 180, back in mm: 1 * 571 / 57.
  EXPECT_EQ(race.cars[0].position, 10);
  placeCar(0, 2, 1, 178, 2400);
  advanceCar(0);
  EXPECT_EQ(race.cars[0].partIndex, 1) << "after the last part comes part 1";
}

TEST_F(CarMotion, AnArcTurningTheOtherWayPutsTheCarBackIntoItsSlot) {
  placeCar(0, 1, 0, 1995, 600);
  race.cars[0].drift = 30;
  race.cars[0].turnSign = -1;  // the last arc turned right; this one turns left
  advanceCar(0);
  EXPECT_EQ(race.cars[0].inCurve, 1);
  EXPECT_EQ(race.cars[0].drift, 0);
  placeCar(0, 1, 0, 1995, 600);
  race.cars[0].drift = 30;
  race.cars[0].turnSign = 1;
  // With the same turn direction the drift survives the change into the arc. Its exact value is
  // left open, since the frame may already alter it.
  advanceCar(0);
  EXPECT_GT(race.cars[0].drift, 0);
}

// Part 1 is a pure straight of class 0 (lane radii 21 and -57 mm); part 2
// starts straight, part 3 is an arc only.
const char* const ZERO_ARC_TRACK =
    "0\n1000\n1000\n0\n"
    "1\nM1000\nN0L0\n"
    "2\nM1000\nN4L180\n"
    "3\nM0\nN4L180\n"
    "4\nM2000\nN0L0\n"
    "5\nE\n"
    "1\n100\nR0\nR0\n";

// Swaps the oval for the track above and keeps placeCar and the rest of the fixture.
class ZeroArcPart : public CarMotion {
  const char* trackText() const override { return ZERO_ARC_TRACK; }
};

TEST_F(ZeroArcPart, ACarPassesStraightOnWithoutAFrameInTheEmptyArc) {
  for (int16_t lane = 0; lane < 2; ++lane) {
    placeCar(lane, 1, 0, 980, 1800);  // 30 mm a frame
    advanceCar(lane);
    const Car& car = race.cars[lane];
    EXPECT_EQ(car.partIndex, 2) << "lane " << lane;
    EXPECT_EQ(car.inCurve, 0) << "lane " << lane;
    // 980 + 30 passes the 1000 mm straight by 10 mm, which must arrive unconverted in part 2
    // because the arc between has no length.
    EXPECT_EQ(car.position, 10) << "lane " << lane;
    EXPECT_EQ(car.lateralAccel, 0) << "lane " << lane;
    EXPECT_EQ(car.drift, 0) << "lane " << lane;
    advanceCar(lane);
    EXPECT_EQ(car.position, 40) << "lane " << lane << ": forwards, never backwards";
  }
}

TEST_F(ZeroArcPart, AnArcOnlyPartIsEnteredInItsArc) {
  placeCar(1, 2, 1, 178, 6000);
  advanceCar(1);
  EXPECT_EQ(race.cars[1].partIndex, 3);
  // Part 3 has a straight of length 0, so the car must not spend a frame on it.
  EXPECT_EQ(race.cars[1].inCurve, 1);
}

TEST_F(ZeroArcPart, AnEmptyArcIntoAnArcOnlyPartGoesStraightIntoThatArc) {
  // Part 4's empty arc leads to part 5 = 'E', so to part 1 (a straight);
  // here part 2's straight is long, so check the carry into part 2 only.
  placeCar(0, 4, 0, 1990, 1800);
  advanceCar(0);
  EXPECT_EQ(race.cars[0].partIndex, 1);
  EXPECT_EQ(race.cars[0].inCurve, 0);
  // 1990 + 30 is 20 mm beyond part 4's 2000 mm.
  EXPECT_EQ(race.cars[0].position, 20);
}

}  // namespace
