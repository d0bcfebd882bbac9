// The pace of the race loop on the shipped tracks: at the default rate the
// two lanes are about equally fast at the slow level, and at every rate the
// front end allows no car stops for good in a curve, while just beyond the
// limits one does (the step of whole degrees a frame has become 0).
#include <gtest/gtest.h>

#include "driven_race.h"
#include "flow/front_end_options.h"

namespace {

constexpr int TRACKS = 9;

// Mean of laps 2 to the last completed (the first starts from a standstill).
double meanLapSeconds(const LaneLog& log) {
  const int laps = log.completedLaps();
  if (laps < 2) return 0.0;
  return static_cast<double>(log.crossings[laps] - log.crossings[1]) / (laps - 1) / log.framesPerSecond;
}

DrivenRun drive(int digit, Driving driving, int32_t rate, int stopAfterLaps) {
  DrivenSettings s;
  s.driving = driving;
  s.framesPerSecond = rate;
  s.frameLimit = 400 * rate;
  s.stopAfterLaps = stopAfterLaps;
  return driveShippedTrack(digit, s);
}

TEST(Pace, AtTheDefaultRateTheLanesDifferByAtMostTenPercentAtTheSlowLevel) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    SCOPED_TRACE(testing::Message() << "Tr" << digit);
    const DrivenRun run = drive(digit, Driving::SlowPlayers, DEFAULT_FRAME_RATE, 0);
    ASSERT_TRUE(run.ended);  // a car completed its ten laps
    const double left = meanLapSeconds(run.lanes[0]);
    const double right = meanLapSeconds(run.lanes[1]);
    ASSERT_GT(left, 0.0);
    ASSERT_GT(right, 0.0);
    EXPECT_LE(left > right ? left / right : right / left, 1.10) << left << " s against " << right << " s";
    EXPECT_TRUE(run.lanes[0].flights.empty());
    EXPECT_TRUE(run.lanes[1].flights.empty());
  }
}

struct Level {
  const char* name;
  Driving driving;
};
constexpr Level LEVELS[] = {{"slow", Driving::SlowPlayers},
                            {"fast", Driving::FastPlayers},
                            {"computer left", Driving::ComputerLeft},
                            {"computer right", Driving::ComputerRight}};

// Which car stood still in a curve, or "" when every driven car completed two laps.
std::string carStoppedInACurve(int32_t rate) {
  for (int digit = 1; digit <= TRACKS; ++digit) {
    for (const Level& level : LEVELS) {
      const DrivenRun run = drive(digit, level.driving, rate, 2);
      for (int lane = 0; lane < 2; ++lane) {
        if (run.lanes[lane].frozen)
          return "Tr" + std::to_string(digit) + " " + level.name + " lane " + std::to_string(lane) + " part " +
                 std::to_string(run.lanes[lane].frozenPart);
      }
    }
  }
  return "";
}

TEST(Pace, NoCarStopsInACurveAtTheAllowedRates) {
  for (int32_t rate : {FRAME_RATE_MIN, DEFAULT_FRAME_RATE, FRAME_RATE_MAX}) {
    SCOPED_TRACE(testing::Message() << rate << " frames per second");
    EXPECT_EQ(carStoppedInACurve(rate), "");
  }
}

TEST(Pace, JustBeyondTheLimitsACarStopsInACurve) {
  EXPECT_NE(carStoppedInACurve(FRAME_RATE_MIN - 1), "");
  EXPECT_NE(carStoppedInACurve(FRAME_RATE_MAX + 1), "");
}

}  // namespace
