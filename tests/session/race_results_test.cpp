// The result of a race as the closing notice and the window title tell it:
// lap times from the frames of the crossings, the winner and the gap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/race_results.h"

namespace {

constexpr int32_t RATE = 25;

// A lane whose car crossed the counting point first at frame `first`, then
// after each of the given lap lengths in frames.
RaceLaneTimes lane(bool computer, int32_t first, const std::vector<int32_t>& laps) {
  RaceLaneTimes t;
  t.computer = computer;
  // A negative first frame stands for a car that never reached the counting point: it has no
  // crossings at all, and the laps given are ignored.
  if (first < 0) return t;
  t.crossings.push_back(first);
  // Turns lap lengths into absolute frames: first 90 with laps 207 and 159 gives the crossings 90,
  // 297 and 456.
  for (int32_t frames : laps) t.crossings.push_back(t.crossings.back() + frames);
  return t;
}

// The winner is taken as given and not worked out from the crossings, so a case must pass one that
// fits its laps. A winner of -1 also marks the race as not finished.
RaceOfTheRun raceOf(const RaceLaneTimes& left, const RaceLaneTimes& right, int32_t start, int16_t winner) {
  RaceOfTheRun r;
  r.startFrame = start;
  r.lanes[0] = left;
  r.lanes[1] = right;
  r.winner = winner;
  r.finished = winner >= 0;
  return r;
}

std::vector<int32_t> repeat(int32_t frames, int count) {
  // Round brackets matter here: with braces the vector would hold the two numbers themselves. The
  // count must not be negative, as the cast would make it huge.
  return std::vector<int32_t>(static_cast<size_t>(count), frames);
}

TEST(RaceResults, FramesBecomeTenthsRoundedToTheNearest) {
  struct Case {
    int32_t frames, rate, tenths;
  } cases[] = {
      {0, 25, 0}, {1, 25, 0}, {2, 25, 1},   {3, 25, 1},      {207, 25, 83}, {100, 25, 40}, {5, 60, 1},
      {3, 60, 1}, {2, 60, 0}, {59, 60, 10}, {1637, 25, 655}, {-1, 25, -1},  {10, 0, -1},   {2000000000, 25, 800000000}};
  for (const Case& c : cases)
    EXPECT_EQ(framesToTenths(c.frames, c.rate), c.tenths) << c.frames << " frames at " << c.rate;
  EXPECT_EQ(tenthsText(655), "65.5");
  EXPECT_EQ(tenthsText(3), "0.3");
  EXPECT_EQ(tenthsText(-1), "-");
}

struct GapCase {
  // Also becomes part of the GoogleTest name, so it may hold only letters, digits and underscores
  // and must differ from case to case.
  const char* name;
  RaceOfTheRun race;
  int16_t winner;
  int lapsAhead;
  // The last lap both cars completed, or -1 when there is no gap to tell; gapTenths is then -1 as
  // well.
  int gapLap;
  int32_t gapTenths;
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.name; }

class RaceGap : public testing::TestWithParam<GapCase> {};

TEST_P(RaceGap, IsTakenAtTheLastLineBothCarsCrossed) {
  const GapCase& c = GetParam();
  const RaceSummary s = summariseRace(c.race, RATE);
  EXPECT_EQ(s.winner, c.winner);
  EXPECT_EQ(s.lapsAhead, c.lapsAhead);
  EXPECT_EQ(s.gapLap, c.gapLap);
  EXPECT_EQ(s.gapTenths, c.gapTenths);
}

// In ThreeLapsBehind the cars pass the line of lap 7 in frames 790 and 1075. The gap is 285
// frames, the 5 of the later first crossing plus 7 times 40, which makes 114 tenths. A car that
// never started is still 10 laps behind, but without a shared line there is no gap in time.
INSTANTIATE_TEST_SUITE_P(
    Races, RaceGap,
    testing::Values(
        // The right car completed 9 laps: 9 x 10 frames later at lap 9.
        GapCase{"OneLapBehind", raceOf(lane(false, 80, repeat(150, 10)), lane(true, 80, repeat(160, 9)), 75, 0), 0, 1,
                9, framesToTenths(90, RATE)},
        // Both completed their tenth lap in the same frame: lane 0's ended the race.
        GapCase{"SameFrame", raceOf(lane(false, 80, repeat(150, 10)), lane(false, 80, repeat(150, 10)), 75, 0), 0, 0,
                10, 0},
        GapCase{"ThreeLapsBehind", raceOf(lane(true, 90, repeat(100, 10)), lane(false, 95, repeat(140, 7)), 75, 0), 0,
                3, 7, framesToTenths(5 + 7 * 40, RATE)},
        GapCase{"RightWins", raceOf(lane(false, 81, repeat(170, 9)), lane(true, 80, repeat(150, 10)), 75, 1), 1, 1, 9,
                framesToTenths(1 + 9 * 20, RATE)},
        // The other car never reached the counting point.
        GapCase{"OtherNeverStarted", raceOf(lane(false, 80, repeat(150, 10)), lane(false, -1, {}), 75, 0), 0, 10, -1,
                -1},
        GapCase{"GivenUp", raceOf(lane(false, 80, repeat(150, 4)), lane(true, 80, repeat(120, 5)), 75, -1), -1, 0, -1,
                -1}),
    [](const testing::TestParamInfo<GapCase>& param) { return std::string(param.param.name); });

TEST(RaceResults, LapsBestLapAndTimeFromTheStartSignal) {
  const RaceOfTheRun r = raceOf(lane(false, 90, {207, 159, 157, 160}), lane(true, -1, {}), 75, -1);
  const RaceSummary s = summariseRace(r, RATE);
  EXPECT_EQ(s.lanes[0].laps, 4);
  // Each lap is rounded by itself: 82.8, 63.6, 62.8 and 64 tenths. The total below comes from the
  // frames, 698 of them or 279 tenths; adding up these laps would give 274 and miss the 15 frames
  // before the first crossing.
  EXPECT_EQ(s.lanes[0].lapTenths, (std::vector<int32_t>{83, 64, 63, 64}));
  EXPECT_EQ(s.lanes[0].bestLapTenths, 63);
  // From the start signal in frame 75 to the fourth crossing, frame 773.
  EXPECT_EQ(s.lanes[0].timeTenths, framesToTenths(773 - 75, RATE));
  EXPECT_EQ(s.lanes[1].laps, 0);
  EXPECT_EQ(s.lanes[1].bestLapTenths, -1);
  EXPECT_EQ(s.lanes[1].timeTenths, -1);
}

TEST(RaceResults, TheNoticeListsEveryRaceLapByLap) {
  const std::vector<RaceOfTheRun> races = {
      raceOf(lane(false, 90, {207, 159}), lane(true, 88, {150, 140, 141}), 75, -1),
      raceOf(lane(true, 80, repeat(100, 10)), lane(false, 82, {300, 250}), 60, 0),
  };
  // The table has as many rows as the lane with more laps, and the other lane is filled up with
  // "-". The totals run from the start signal: on the left of race 1 that is 456 - 75 = 381
  // frames, or 15.2 s, more than its two laps together.
  const std::string expected =
      "\n\nRennen 1 auf Bahn 3:  links Spieler, rechts Computer"
      "\nRunde      links  rechts"
      "\n1            8.3     6.0"
      "\n2            6.4     5.6"
      "\n3              -     5.6"
      "\nRunden         2       3"
      "\nGesamt      15.2    17.8"
      "\nBeste        6.4     5.6"
      "\nAbgebrochen, kein Sieger"
      "\n\nRennen 2 auf Bahn 3:  links Computer, rechts Spieler"
      "\nRunde      links  rechts"
      "\n1            4.0    12.0"
      "\n2            4.0    10.0"
      "\n3            4.0       -"
      "\n4            4.0       -"
      "\n5            4.0       -"
      "\n6            4.0       -"
      "\n7            4.0       -"
      "\n8            4.0       -"
      "\n9            4.0       -"
      "\n10           4.0       -"
      "\nRunden        10       2"
      "\nGesamt      40.8    22.9"
      "\nBeste        4.0    10.0"
      "\nSieger: links (Computer), 8 Runden vor rechts";
  EXPECT_EQ(raceResultsText(races, '3', RATE), expected);
  // Without a race there is no heading either, so the caller gets nothing to print.
  EXPECT_EQ(raceResultsText({}, '3', RATE), "");
  EXPECT_EQ(raceTitleText(races[1], 2, '3', RATE),
            "tavo - Bahn 3, Rennen 2 - Sieger: links (Computer), 8 Runden vor rechts");
}

}  // namespace
