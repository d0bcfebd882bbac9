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

TEST(RaceResults, FramesBecomeHundredthsThroughMilliseconds) {
  struct Case {
    int64_t frames;
    int32_t rate, ms, hundredths;
  } cases[] = {
      {0, 25, 0, 0},   {1, 25, 40, 4},
      {1, 60, 17, 2},  {1, 99, 10, 1},
      {3, 200, 15, 2}, {1637, 25, 65480, 6548},
      {2, 3, 667, 67}, {-1, 25, -1, -1},
      {10, 0, -1, -1}, {2000000000, 25, INT32_MAX, INT32_MAX / 10 + 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(framesToMs(c.frames, c.rate), c.ms) << c.frames << " frames at " << c.rate;
    EXPECT_EQ(framesToHundredths(c.frames, c.rate), c.hundredths) << c.frames << " frames at " << c.rate;
  }
  // Rounded once from the milliseconds a record keeps: 12.345 s is 12.35,
  // though 12344.96 ms alone would round to 12.34.
  EXPECT_EQ(msToHundredths(12345), 1235);
  EXPECT_EQ(msToHundredths(12344), 1234);
  EXPECT_EQ(hundredthsText(6548), "65.48");
  EXPECT_EQ(hundredthsText(4), "0.04");
  EXPECT_EQ(hundredthsText(0), "0.00");
  EXPECT_EQ(hundredthsText(-1), "-");
}

struct GapCase {
  const char* name;
  RaceOfTheRun race;
  int16_t winner;
  bool deadHeat;
  int lapsAhead;
  int gapLap;
  int32_t gapFrames;
  const char* verdict;
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.name; }

class RaceGap : public testing::TestWithParam<GapCase> {};

TEST_P(RaceGap, IsTakenAtTheLastLineBothCarsCrossed) {
  const GapCase& c = GetParam();
  const RaceSummary s = summariseRace(c.race, RATE);
  EXPECT_EQ(s.winner, c.winner);
  EXPECT_EQ(s.deadHeat, c.deadHeat);
  EXPECT_EQ(s.lapsAhead, c.lapsAhead);
  EXPECT_EQ(s.gapLap, c.gapLap);
  EXPECT_EQ(s.gapFrames, c.gapFrames);
  const char* const drivers[2] = {"A", "B"};
  EXPECT_EQ(raceVerdict(s, drivers), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Races, RaceGap,
    testing::Values(
        // The right car completed 9 laps: 9 x 10 frames later at lap 9.
        GapCase{"OneLapBehind", raceOf(lane(false, 80, repeat(150, 10)), lane(true, 80, repeat(160, 9)), 75, 0), 0,
                false, 1, 9, 90, "Sieger: links (A), 3.60 s vor rechts nach Runde 9"},
        // Both completed their tenth lap in the same frame: the race loop
        // counted lane 0's first, but neither won.
        GapCase{"DeadHeat", raceOf(lane(false, 80, repeat(150, 10)), lane(false, 80, repeat(150, 10)), 75, 0), -1, true,
                0, 10, 0, "Unentschieden: links (A) und rechts (B) gleichzeitig nach Runde 10"},
        // Level at the ninth lap, and the left car completed the tenth.
        GapCase{"LevelAtTheLastLine",
                raceOf(lane(false, 80, repeat(150, 10)), lane(false, 80, {150, 150, 150, 150, 150, 150, 150, 150, 150}),
                       75, 0),
                0, false, 1, 9, 0, "Sieger: links (A), gleichauf mit rechts nach Runde 9"},
        // The right car led at lap 9 by 20 frames, then stopped short of the line.
        GapCase{"LeadLost",
                raceOf(lane(false, 80, {150, 150, 150, 150, 150, 150, 150, 150, 150, 150}),
                       lane(false, 70, {150, 150, 150, 150, 150, 150, 150, 150, 140}), 75, 0),
                0, false, 1, 9, -20, "Sieger: links (A); rechts f\x81hrte nach Runde 9 um 0.80 s"},
        GapCase{"ThreeLapsBehind", raceOf(lane(true, 90, repeat(100, 10)), lane(false, 95, repeat(140, 7)), 75, 0), 0,
                false, 3, 7, 5 + 7 * 40, "Sieger: links (A), 3 Runden vor rechts"},
        GapCase{"RightWins", raceOf(lane(false, 81, repeat(170, 9)), lane(true, 80, repeat(150, 10)), 75, 1), 1, false,
                1, 9, 1 + 9 * 20, "Sieger: rechts (B), 7.24 s vor links nach Runde 9"},
        // The other car never reached the counting point.
        GapCase{"OtherNeverStarted", raceOf(lane(false, 80, repeat(150, 10)), lane(false, -1, {}), 75, 0), 0, false, 10,
                -1, 0, "Sieger: links (A), 10 Runden vor rechts"},
        GapCase{"GivenUp", raceOf(lane(false, 80, repeat(150, 4)), lane(true, 80, repeat(120, 5)), 75, -1), -1, false,
                0, -1, 0, "Abgebrochen, kein Sieger"}),
    [](const testing::TestParamInfo<GapCase>& param) { return std::string(param.param.name); });

TEST(RaceResults, LapsBestLapAndTimeFromTheStartSignal) {
  const RaceOfTheRun r = raceOf(lane(false, 90, {207, 159, 157, 160}), lane(true, -1, {}), 75, -1);
  const RaceSummary s = summariseRace(r, RATE);
  EXPECT_EQ(s.lanes[0].laps, 4);
  EXPECT_EQ(s.lanes[0].lapHundredths, (std::vector<int32_t>{828, 636, 628, 640}));
  EXPECT_EQ(s.lanes[0].bestLapHundredths, 628);
  // From the start signal in frame 75 to the fourth crossing, frame 773.
  EXPECT_EQ(s.lanes[0].timeHundredths, 2792);
  EXPECT_EQ(s.lanes[1].laps, 0);
  EXPECT_EQ(s.lanes[1].bestLapHundredths, -1);
  EXPECT_EQ(s.lanes[1].timeHundredths, -1);
}

TEST(RaceResults, TheNoticeListsEveryRaceLapByLap) {
  const std::vector<RaceOfTheRun> races = {
      raceOf(lane(false, 90, {207, 159}), lane(true, 88, {150, 140, 141}), 75, -1),
      raceOf(lane(true, 80, repeat(100, 10)), lane(false, 82, {300, 250}), 60, 0),
  };
  const std::string expected =
      "\n\nRennen 1 auf Bahn 3:  links Spieler, rechts Computer"
      "\nRunde      links  rechts"
      "\n1           8.28    6.00"
      "\n2           6.36    5.60"
      "\n3              -    5.64"
      "\nRunden         2       3"
      "\nGesamt     15.24   17.76"
      "\nBeste       6.36    5.60"
      "\nAbgebrochen, kein Sieger"
      "\n\nRennen 2 auf Bahn 3:  links Computer, rechts Spieler"
      "\nRunde      links  rechts"
      "\n1           4.00   12.00"
      "\n2           4.00   10.00"
      "\n3           4.00       -"
      "\n4           4.00       -"
      "\n5           4.00       -"
      "\n6           4.00       -"
      "\n7           4.00       -"
      "\n8           4.00       -"
      "\n9           4.00       -"
      "\n10          4.00       -"
      "\nRunden        10       2"
      "\nGesamt     40.80   22.88"
      "\nBeste       4.00   10.00"
      "\nSieger: links (Computer), 8 Runden vor rechts";
  EXPECT_EQ(raceResultsText(races, '3', RATE), expected);
  EXPECT_EQ(raceResultsText({}, '3', RATE), "");
  EXPECT_EQ(raceTitleText(races[1], 2, '3', RATE),
            "tavo - Bahn 3, Rennen 2 - Sieger: links (Computer), 8 Runden vor rechts");
}

}  // namespace
