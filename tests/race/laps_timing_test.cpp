/*
 * Checks how laps are counted, announced and timed by driving crossStartLine, advanceCar and
 * measureFrameRate against the global race record. The fixture puts both cars on the start part of
 * a running race whose clock stands 12 seconds after the start, so a lap text begins with 12
 * unless a test moves lastSecond. Messages reach the tests through a hook that fills
 * shownMessages, while texts a lane keeps are read from laneResult. The frame rate test needs no
 * fixture, as it sets each field it relies on.
 */
#include <cstring>
#include <string>
#include <vector>

#include "race/car_motion.h"
#include "race/laps_timing.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race_fixture.h"
#include "track/track.h"

namespace {

// The lane messages shown while a test runs, as "lane colour: text".
std::vector<std::string> shownMessages;
void recordShown(const char* text, int16_t colourCode, int16_t lane, int16_t) {
  shownMessages.push_back(std::to_string(lane) + " " + std::to_string(colourCode) + ": " + text);
}

class Laps : public RaceFixture {
 protected:
  void SetUp() override {
    // The base set-up must run first: it installs empty hooks and resets the race data, which
    // would wipe out the values set below.
    RaceFixture::SetUp();
    shownMessages.clear();
    RaceHooks hooks{};
    hooks.laneMessageShown = recordShown;
    setRaceHooks(hooks);
    race.state = Racing;
    race.raceStart = 5000;
    race.lastSecond = 5012;
    for (int16_t lane = 0; lane < 2; ++lane) {
      race.cars[lane] = Car{};
      race.cars[lane].partIndex = track.startPartIndex;
      race.cars[lane].turnSign = 1;
      // Starting at -1 makes the first crossing after the start give 0, so the number stands for
      // completed laps.
      race.laps[lane] = -1;
      race.startTime[lane] = 5000;
    }
  }
};

// A crossing needs from < 100 <= to on the start part: 99 to 100 counts, while 100 to 150 does not
// because the car already stood on the point.
TEST_F(Laps, OnlyAForwardMoveOntoOrOverTheCountingPointCounts) {
  struct Case {
    int16_t part;
    int32_t from, to;
    int16_t laps;
  } cases[] = {
      {1, 99, 100, 0},  {1, 50, 130, 0}, {1, 100, 150, -1},  // standing on the line counts nothing
      {1, 150, 90, -1}, {1, 90, 99, -1}, {2, 50, 150, -1},   // part 2 is not the start part
  };
  for (const Case& c : cases) {
    race.laps[0] = -1;
    race.cars[0].partIndex = c.part;
    crossStartLine(0, c.from, c.to);
    EXPECT_EQ(race.laps[0], c.laps) << "part " << c.part << " from " << c.from << " to " << c.to;
  }
}

TEST_F(Laps, TheLapMessagesOfARaceAndItsEnd) {
  race.computerDrives[1] = 1;
  race.cars[1].level = 2;
  for (int lap = 0; lap <= 8; ++lap) {
    // Six seconds a lap give texts from "0 / 0" up to "48 / 8".
    race.lastSecond = 5000 + lap * 6;
    crossStartLine(0, 99, 100);
    const std::string expected = std::to_string(lap * 6) + " / " + std::to_string(lap);
    EXPECT_STREQ(race.laneResult[0], expected.c_str());
    EXPECT_EQ(race.state, Racing);
  }
  race.lastSecond = 5054;
  // Drops the messages of the earlier laps so that just the two of the ninth crossing are
  // compared.
  shownMessages.clear();
  crossStartLine(0, 99, 100);
  EXPECT_EQ(race.laps[0], 9);
  EXPECT_EQ(shownMessages, (std::vector<std::string>{"0 1: 54 / 9", "0 11: Runde 9"}));
  EXPECT_STREQ(race.laneResult[0], "54 / 9") << "Runde 9 is shown, not kept";
  EXPECT_EQ(race.cars[1].level, 2);
  race.lastSecond = 5060;
  crossStartLine(0, 99, 100);
  EXPECT_STREQ(race.laneResult[0], "60 / 10");
  EXPECT_EQ(race.state, Menu);
  EXPECT_EQ(race.raceFinished, 1);
  EXPECT_EQ(race.computerDrives[1], 0);
  EXPECT_EQ(race.cars[1].level, 0) << "the computer's car stops at the tenth lap";
}

TEST_F(Laps, TheComputersCarStopsWhenEitherCarCompletesTenLaps) {
  race.computerDrives[0] = 1;
  race.cars[0].level = 1;
  race.laps[1] = 9;
  crossStartLine(1, 99, 100);
  EXPECT_EQ(race.cars[0].level, 0);
  EXPECT_EQ(race.state, Menu);
}

TEST_F(Laps, AnEleventhLapIsShownWithoutBeingKept) {
  race.state = Demo;
  race.laps[0] = 10;
  // A known earlier text, so that overwriting it with "12 / 11" would show.
  std::strcpy(race.laneResult[0], "60 / 10");
  crossStartLine(0, 99, 100);
  EXPECT_EQ(race.laps[0], 11);
  // Shown with colour code 0 (the display's highest colour), which no lane keeps.
  EXPECT_EQ(shownMessages, std::vector<std::string>{"0 0: 12 / 11"});
  EXPECT_STREQ(race.laneResult[0], "60 / 10");
  EXPECT_EQ(race.state, Demo);
}

TEST_F(Laps, LapsAreCountedInTheMenuWithoutAnyMessage) {
  race.state = Menu;
  race.laps[0] = 9;
  crossStartLine(0, 99, 100);
  EXPECT_EQ(race.laps[0], 10);
  EXPECT_STREQ(race.laneResult[0], "");
  EXPECT_EQ(race.raceFinished, 0);
}

// 70000 seconds wrap to 70000 - 65536 = 4464 in the text.
TEST_F(Laps, TheSecondsSinceTheStartAreASixteenBitDifference) {
  race.raceStart = 0;
  race.lastSecond = 70000;
  crossStartLine(0, 99, 100);
  EXPECT_STREQ(race.laneResult[0], "4464 / 0");
}

// A whole lap of lane 0's car at a steady speed; counts the crossings.
int lapsCountedOver(int laps, int32_t speed) {
  const int16_t before = race.laps[0];
  // Three laps at speed 1200 run 3 * 8000 * 60 / 1200 = 1200 frames. The speed is set again before
  // each step, so no change to it can build up.
  for (int frame = 0; frame < laps * 8000 * 60 / speed; ++frame) {
    race.cars[0].speed = speed;
    advanceCar(0);
  }
  return race.laps[0] - before;
}

TEST_F(Laps, EveryLapIsCountedAtTheUsualCountingPoint) {
  race.state = Menu;
  // 50 lies short of the counting point at 100, so the crossing soon after the start is one of the
  // three.
  race.cars[0].position = 50;
  EXPECT_EQ(lapsCountedOver(3, 1200), 3);
}

// The oval again, but with the counting point at 0, the very start of the straight.
const char* const LINE_AT_START_TRACK =
    "0\n1000\n1000\n0\n"
    "1\nM2000\nN4L180\n"
    "2\nM2000\nN4L180\n"
    "3\nE\n"
    "1\n0\nR0\nR0\n";

class LineAtTheStraightsStart : public Laps {
  const char* trackText() const override { return LINE_AT_START_TRACK; }
};

TEST_F(LineAtTheStraightsStart, EveryLapIsCountedAsTheCarEntersTheStraight) {
  race.state = Menu;
  // A negative position puts the car before the straight's beginning, so its first crossing passes
  // 0.
  race.cars[0].position = -50;
  EXPECT_EQ(lapsCountedOver(3, 1200), 3);
}

TEST_F(Laps, ALapIsCountedWhenTheCarryAloneCarriesTheCarOverTheLine) {
  race.state = Racing;
  race.cars[0].partIndex = 2;
  race.cars[0].inCurve = 1;
  race.cars[0].position = 179;
  race.cars[0].speed = 9000;  // 9000 / 60 * 57 / 571 = 14 degrees: 13 beyond the arc
  race.laps[0] = 3;
  advanceCar(0);
  ASSERT_EQ(race.cars[0].partIndex, 1);
  ASSERT_EQ(race.cars[0].inCurve, 0);
  ASSERT_GE(race.cars[0].position, 100) << "the carry alone passes the counting point";
  EXPECT_EQ(race.laps[0], 4);
  // The car is now past 100 on the start part, so a further step forward must not count again.
  race.cars[0].speed = 600;
  advanceCar(0);
  EXPECT_EQ(race.laps[0], 4) << "and not once more";
}

// The usual blend is (7 * before + frames) / 8: 60 and 100 frames give 520 / 8 = 65. Changes 3 and
// 9 take the count itself, and a count below two leaves the rate alone.
TEST(FrameRate, BlendsWithWeightOneEighthAndTakesTheThirdAndNinthSecondAsTheyAre) {
  struct Case {
    float before;
    int16_t frameCount, secondCount;
    float after;
  } cases[] = {
      {60.0f, 100, 1, 65.0f}, {60.0f, 100, 2, 65.0f}, {60.0f, 37, 3, 37.0f}, {37.0f, 45, 4, 38.0f},
      {60.0f, 52, 9, 52.0f},  {52.0f, 60, 10, 53.0f}, {60.0f, 1, 3, 60.0f},  // fewer than two frames
      {60.0f, 0, 5, 60.0f},   {60.0f, 2, 9, 2.0f},
  };
  for (const Case& c : cases) {
    race.framesPerSecond = c.before;
    race.frameCount = c.frameCount;
    race.secondCount = c.secondCount;
    measureFrameRate();
    EXPECT_FLOAT_EQ(race.framesPerSecond, c.after)
        << "from " << c.before << " with " << c.frameCount << " frames at change " << c.secondCount;
  }
}

}  // namespace
