// The computer on the shipped tracks, through the race loop at the game's
// pace: it completes its 10 laps on every track and lane
// without flying off, the demonstration ends with the tenth lap, learning
// never costs time, and the bold driving against a player with 3 laps is
// faster and still stays on the track.
#include <gtest/gtest.h>

#include <vector>

#include "driven_race.h"

namespace {

constexpr int TRACKS = 9;
// The slowest lane of the shipped tracks needs about 125 s for its ten laps
// from the reset; a car that crawls or keeps flying off needs far more.
constexpr int32_t TEN_LAPS_LIMIT_SECONDS = 200;

Driving computerOn(int lane) { return lane == 0 ? Driving::ComputerLeft : Driving::ComputerRight; }

DrivenRun race(int digit, int lane, bool forget = false, int16_t playerLaps = -1) {
  DrivenSettings settings;
  settings.driving = computerOn(lane);
  settings.forgetExitLimits = forget;
  settings.playerLaps = playerLaps;
  return driveShippedTrack(digit, settings);
}

void expectFlightsNone(const LaneLog& log) {
  for (const FlightOff& f : log.flights)
    ADD_FAILURE() << "flew off in lap " << f.lap << " on part " << f.partNumber << (f.inCurve ? " arc " : " straight ")
                  << f.position;
}

TEST(ComputerLaps, TenLapsOnEveryShippedTrackAndLane) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    for (int lane = 0; lane < 2; ++lane) {
      SCOPED_TRACE(testing::Message() << "Tr" << digit << " lane " << lane);
      const DrivenRun run = race(digit, lane);
      const LaneLog& log = run.lanes[lane];
      ASSERT_TRUE(run.ended);
      ASSERT_EQ(log.completedLaps(), 10);
      EXPECT_EQ(run.lanes[1 - lane].completedLaps(), 0);  // the player never drove
      EXPECT_LE(log.crossings.back() - run.startFrame, TEN_LAPS_LIMIT_SECONDS * DRIVEN_FRAME_RATE);
      expectFlightsNone(log);
    }
  }
}

// The demonstration starts after the idle time and ends when the first car
// completes its tenth lap. Each lane drives exactly as the computer does
// against a player who never moves: the cars do not touch each other, and a
// computer opponent leaves the driver as cautious as a player without laps.
TEST(ComputerLaps, DemonstrationEndsWithTheTenthLap) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    SCOPED_TRACE(testing::Message() << "Tr" << digit);
    const DrivenRun demo = driveShippedTrack(digit, DrivenSettings{});
    ASSERT_TRUE(demo.ended);
    EXPECT_GT(demo.startFrame, 30 * DRIVEN_FRAME_RATE);
    const int laps0 = demo.lanes[0].completedLaps();
    const int laps1 = demo.lanes[1].completedLaps();
    EXPECT_EQ(laps0 > laps1 ? laps0 : laps1, 10);
    EXPECT_GE(laps0 < laps1 ? laps0 : laps1, 9);
    for (int lane = 0; lane < 2; ++lane) {
      SCOPED_TRACE(testing::Message() << "lane " << lane);
      expectFlightsNone(demo.lanes[lane]);
      const DrivenRun alone = race(digit, lane);
      const LaneLog& shown = demo.lanes[lane];
      ASSERT_LE(shown.crossings.size(), alone.lanes[lane].crossings.size());
      // Lap by lap from the first crossing, just after the start signal.
      const std::vector<int32_t>& raced = alone.lanes[lane].crossings;
      for (size_t k = 1; k < shown.crossings.size(); ++k)
        EXPECT_EQ(shown.crossings[k] - shown.crossings[0], raced[k] - raced[0]) << "lap " << k;
    }
  }
}

// The learned exit limits must pay: the tenth lap is never slower than that
// of a driver that forgets them in every frame.
TEST(ComputerLaps, LearningNeverCostsTime) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    for (int lane = 0; lane < 2; ++lane) {
      SCOPED_TRACE(testing::Message() << "Tr" << digit << " lane " << lane);
      const DrivenRun learning = race(digit, lane);
      const DrivenRun forgetting = race(digit, lane, true);
      ASSERT_EQ(learning.lanes[lane].completedLaps(), 10);
      ASSERT_EQ(forgetting.lanes[lane].completedLaps(), 10);
      EXPECT_LE(learning.lanes[lane].lapSeconds(10), forgetting.lanes[lane].lapSeconds(10));
    }
  }
}

TEST(ComputerLaps, BoldAgainstAPlayerWithThreeLaps) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    for (int lane = 0; lane < 2; ++lane) {
      SCOPED_TRACE(testing::Message() << "Tr" << digit << " lane " << lane);
      const DrivenRun cautious = race(digit, lane, false, 2);
      const DrivenRun bold = race(digit, lane, false, 3);
      ASSERT_EQ(cautious.lanes[lane].completedLaps(), 10);
      ASSERT_EQ(bold.lanes[lane].completedLaps(), 10);
      EXPECT_LT(bold.lanes[lane].lapSeconds(10), cautious.lanes[lane].lapSeconds(10));
      expectFlightsNone(bold.lanes[lane]);
    }
  }
}

}  // namespace
