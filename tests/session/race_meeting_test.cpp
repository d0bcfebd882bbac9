// A meeting's sums over its two heats: who drove which lane, the laps,
// times and best laps added up per driver, and the verdict.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/race_meeting.h"

namespace {

constexpr int32_t RATE = 25;

// A finished heat with its start signal in frame 100: each lane's car
// crosses the counting point first in frame 110, then after each lap.
RaceOfTheRun heat(int number, const std::vector<int32_t>& left, const std::vector<int32_t>& right) {
  RaceOfTheRun r;
  r.heat = number;
  r.startFrame = 100;
  const std::vector<int32_t>* laps[2] = {&left, &right};
  for (int lane = 0; lane < 2; ++lane) {
    r.lanes[lane].crossings.push_back(110);
    for (int32_t frames : *laps[lane]) r.lanes[lane].crossings.push_back(r.lanes[lane].crossings.back() + frames);
  }
  r.finished = true;
  r.winner = left.size() >= right.size() ? 0 : 1;
  return r;
}

std::vector<int32_t> laps(int count, int32_t frames) {
  return std::vector<int32_t>(static_cast<size_t>(count), frames);
}

TEST(RaceMeeting, TheDriversChangeLanesForTheSecondHeat) {
  EXPECT_EQ(driverOfLane(0, 1), 0);
  EXPECT_EQ(driverOfLane(1, 1), 1);
  EXPECT_EQ(driverOfLane(0, 2), 1);
  EXPECT_EQ(driverOfLane(1, 2), 0);
  EXPECT_STREQ(meetingDriverName(0), "Spieler 1");
  EXPECT_STREQ(meetingDriverName(1), "Spieler 2");
}

// Heat 1: Spieler 1 left, 10 laps of 150 frames; Spieler 2 right, 9 of 160.
// Heat 2: lanes changed; what each driver does there is the case.
struct MeetingCase {
  const char* name;
  std::vector<int32_t> secondLeft;   // Spieler 2
  std::vector<int32_t> secondRight;  // Spieler 1
  int laps[2];
  int64_t frames[2];
  int32_t best[2];
  const char* verdict;
};

void PrintTo(const MeetingCase& c, std::ostream* out) { *out << c.name; }

class MeetingVerdict : public testing::TestWithParam<MeetingCase> {};

TEST_P(MeetingVerdict, MoreLapsWinThenTheShorterTime) {
  const MeetingCase& c = GetParam();
  const MeetingTotals t = meetingTotals(heat(1, laps(10, 150), laps(9, 160)), heat(2, c.secondLeft, c.secondRight), 3);
  EXPECT_TRUE(t.closed);
  EXPECT_EQ(t.firstRace, 3);
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(t.laps[d], c.laps[d]) << "driver " << d;
    EXPECT_EQ(t.frames[d], c.frames[d]) << "driver " << d;
    EXPECT_EQ(t.bestLapFrames[d], c.best[d]) << "driver " << d;
  }
  EXPECT_EQ(meetingVerdict(t, RATE), c.verdict);
}

INSTANTIATE_TEST_SUITE_P(Meetings, MeetingVerdict,
                         testing::Values(
                             // The second heat mirrors the first: the same sums, no winner.
                             MeetingCase{"Mirrored",
                                         laps(10, 150),
                                         laps(9, 160),
                                         {19, 19},
                                         {10 + 1500 + 10 + 1440, 10 + 1440 + 10 + 1500},
                                         {150, 150},
                                         "Unentschieden: Spieler 1 und Spieler 2 gleichauf"},
                             // One frame less over the meeting is a win, told in hundredths.
                             MeetingCase{"OneFrame",
                                         laps(10, 150),
                                         {160, 160, 160, 160, 160, 160, 160, 160, 159},
                                         {19, 19},
                                         {10 + 1500 + 10 + 1439, 10 + 1440 + 10 + 1500},
                                         {150, 150},
                                         "Sieger: Spieler 1, 0.04 s vor Spieler 2"},
                             // Spieler 2 wins the second heat by two laps: 19 laps to 18.
                             MeetingCase{"LapsCountFirst",
                                         laps(10, 100),
                                         laps(8, 125),
                                         {18, 19},
                                         {10 + 1500 + 10 + 1000, 10 + 1440 + 10 + 1000},
                                         {125, 100},
                                         "Sieger: Spieler 2, 1 Runde vor Spieler 1"},
                             // Spieler 1 never reached the counting point in the second heat.
                             MeetingCase{"ADriverWhoNeverStarted",
                                         laps(10, 150),
                                         {},
                                         {10, 19},
                                         {10 + 1500, 10 + 1440 + 10 + 1500},
                                         {150, 150},
                                         "Sieger: Spieler 2, 9 Runden vor Spieler 1"}),
                         [](const testing::TestParamInfo<MeetingCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(RaceMeeting, TheNoticeAddsUpBothHeatsPerDriver) {
  const MeetingTotals t = meetingTotals(heat(1, laps(10, 150), laps(9, 160)), heat(2, laps(10, 150), {}), 1);
  EXPECT_EQ(meetingText(t, 2, RATE),
            "\n\nWertung der Rennen 1 und 2:  jeder Spieler einmal auf jeder Bahn"
            "\n          Spieler 1  Spieler 2"
            "\nRunden           10         19"
            "\nGesamt        60.40     118.40"
            "\nBeste          6.00       6.00"
            "\nSieger: Spieler 2, 9 Runden vor Spieler 1");
}

}  // namespace
