#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/car_drawing.h"
#include "plan/graphics.h"
#include "platform/window_title.h"
#include "race/race_data.h"
#include "race/race_loop.h"
#include "race_fixture.h"
#include "raster/screen.h"
#include "session/race_records.h"
#include "session/race_results.h"
#include "session/race_session.h"
#include "session/records_view.h"
#include "session/run_script.h"
#include "support/key_input.h"
#include "temp_folder.h"
#include "test_environment.h"

namespace {

// The lane messages of the race under test, in the order shown.
struct ShownMessage {
  int64_t frame;
  int16_t lane;
  int16_t colourCode;
  int16_t endsRace;
  std::string text;
};
std::vector<ShownMessage> shownMessages;

void keepMessage(const LaneMessageRecord& m) {
  shownMessages.push_back({m.frame, m.lane, m.colourCode, m.endsRace, m.text});
}

const std::vector<ShownMessage>& sessionLaneMessages() { return shownMessages; }

class ScriptedRace : public RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    shownMessages.clear();
    setLaneMessageListener(keepMessage);
  }
  void TearDown() override {
    setLaneMessageListener(nullptr);
    RaceFixture::TearDown();
  }

  // Runs the race loop under a script, as fast as it can.
  void runScript(const std::string& text) {
    std::string error;
    ASSERT_TRUE(parseRunScript(reinterpret_cast<const unsigned char*>(text.data()), text.size(), script, error))
        << error;
    beginScriptedSession(script, false, 60);
    runRace();
  }

  // The lane messages of one lane, as "text" strings.
  std::vector<std::string> textsOf(int16_t lane) const {
    std::vector<std::string> texts;
    for (const ShownMessage& m : sessionLaneMessages())
      if (m.lane == lane) texts.push_back(m.text);
    return texts;
  }
  const ShownMessage* firstMessage(int16_t lane, const std::string& text, int32_t fromFrame = 0) const {
    for (const ShownMessage& m : sessionLaneMessages())
      if (m.lane == lane && m.text == text && m.frame >= fromFrame) return &m;
    return nullptr;
  }
  int32_t secondOfFrame(int32_t frame) const { return scriptSecondAt(script, frame); }

  RunScript script;
};

// The lap message's laps, or -1 when it is no lap message.
int lapsOf(const std::string& text) {
  int seconds = 0, laps = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d / %d%c", &seconds, &laps, &rest) != 2) return -1;
  return laps;
}

TEST_F(ScriptedRace, TwoPlayersAtTheSlowLevelRaceTenLaps) {
  runScript(
      "at 2 B\n"    // the race; the cars reset in frame 3, start 3 s later
      "at 180 W\n"  // both players at the slow level at the start signal
      "at 180.1 O\n"
      "end 4500\n");
  const std::vector<std::string> left = textsOf(0);
  const std::vector<std::string> right = textsOf(1);
  ASSERT_EQ(left.size(), 14u) << "nothing after the tenth lap";
  EXPECT_EQ(left[0], "-Warten-");
  EXPECT_EQ(left[1], "FAHREN");
  for (int lap = 0; lap <= 9; ++lap) EXPECT_EQ(lapsOf(left[2 + lap]), lap) << left[2 + lap];
  EXPECT_EQ(left[12], "Runde 9");
  EXPECT_EQ(lapsOf(left[13]), 10);
  EXPECT_EQ(left[2], "0 / 0") << "the first crossing just after the start signal";
  // The start signal came 3 s after the reset in frame 3; the lap seconds
  // count from there.
  const ShownMessage* start = firstMessage(0, "FAHREN");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(secondOfFrame(start->frame) - secondOfFrame(3), 3);
  const ShownMessage* tenth = firstMessage(0, left[13]);
  ASSERT_NE(tenth, nullptr);
  EXPECT_EQ(tenth->endsRace, 1);
  int seconds = 0;
  std::sscanf(left[13].c_str(), "%d", &seconds);
  EXPECT_EQ(seconds, secondOfFrame(tenth->frame) - secondOfFrame(start->frame));
  // The right lane is the outer one in the left turns: it loses and keeps
  // its last lap message; nothing more is shown once the race is over.
  ASSERT_GE(right.size(), 3u);
  EXPECT_GE(lapsOf(right.back()), 0);
  EXPECT_LT(lapsOf(right.back()), 10);
  EXPECT_STREQ(race.laneResult[1], right.back().c_str());
  EXPECT_STREQ(race.laneResult[0], left[13].c_str());
  for (const ShownMessage& m : sessionLaneMessages()) EXPECT_LE(m.frame, tenth->frame) << m.text;
  EXPECT_EQ(race.state, Quit);
  EXPECT_FLOAT_EQ(race.framesPerSecond, 60.0f);
}

TEST_F(ScriptedRace, EscInARaceGoesBackToTheMenuAndResetsTheCars) {
  runScript("at 2 L\nat 240 E\nat 400 Esc\n");
  EXPECT_NE(firstMessage(0, "FAHREN"), nullptr);
  EXPECT_EQ(race.state, Quit);
  EXPECT_EQ(race.computerDrives[1], 0);
  // The input ended in frame 401, after the reset of that frame.
  EXPECT_EQ(sessionFrame(), 401);
  for (int16_t lane = 0; lane < 2; ++lane) {
    EXPECT_EQ(race.cars[lane].partIndex, 1);
    EXPECT_EQ(race.cars[lane].inCurve, 0);
    EXPECT_EQ(race.cars[lane].speed, 0);
    EXPECT_EQ(race.laps[lane], -1);
  }
  EXPECT_EQ(race.cars[0].position, 100 - 50);
}

TEST_F(ScriptedRace, ACarThatFliesOffWaitsForTheFourthSecond) {
  runScript("at 2 B\nat 200 E\nend 1200\n");
  const ShownMessage* off = firstMessage(0, "-Warten-", 200);
  ASSERT_NE(off, nullptr) << "at full speed lane 0 flies off in the first arc";
  const ShownMessage* again = firstMessage(0, "FAHREN", off->frame);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(secondOfFrame(again->frame), secondOfFrame(off->frame) + 4);
  EXPECT_EQ(secondOfFrame(again->frame - 1), secondOfFrame(off->frame) + 3);
  EXPECT_EQ(firstMessage(1, "-Warten-", 200), nullptr) << "lane 1 never moved";
}

TEST_F(ScriptedRace, TheDemonstrationStartsAfterThirtyIdleSeconds) {
  runScript("end 2400\n");
  const ShownMessage* demo0 = firstMessage(0, "Demo");
  const ShownMessage* demo1 = firstMessage(1, "Demo");
  ASSERT_NE(demo0, nullptr);
  ASSERT_NE(demo1, nullptr);
  // The last activity was the state change processed in frame 1.
  EXPECT_EQ(secondOfFrame(demo0->frame), secondOfFrame(1) + 31);
  EXPECT_EQ(secondOfFrame(demo0->frame - 1), secondOfFrame(1) + 30);
  EXPECT_EQ(demo1->frame, demo0->frame);
  EXPECT_EQ(race.raceStart, secondOfFrame(demo0->frame) + 3);
}

TEST_F(ScriptedRace, AKeyEndsTheDemonstrationWithoutAReset) {
  // The demonstration begins in frame 1860 and its cars start in frame
  // 2040; the key comes when both have crossed the line and are under way.
  runScript("at 2400 W\nend 2401\n");
  const ShownMessage* demo = firstMessage(0, "Demo");
  ASSERT_NE(demo, nullptr);
  ASSERT_NE(firstMessage(0, "0 / 0", demo->frame), nullptr);
  ASSERT_NE(firstMessage(1, "0 / 0", demo->frame), nullptr);
  EXPECT_EQ(race.state, Quit);
  EXPECT_EQ(race.demoInterrupted, 1);
  EXPECT_EQ(race.computerDrives[0], 0);
  // A reset would have put the cars back at the start, standing, with no lap.
  for (int16_t lane = 0; lane < 2; ++lane) {
    SCOPED_TRACE(testing::Message() << "lane " << lane);
    EXPECT_EQ(race.laps[lane], lapsOf(textsOf(lane).back())) << "the laps of its last message";
    EXPECT_GT(race.cars[lane].speed, 0);
    EXPECT_FALSE(race.cars[lane].partIndex == 1 && race.cars[lane].inCurve == 0 && race.cars[lane].position < 100)
        << "back at the start";
  }
}

TEST_F(ScriptedRace, AJumpedOverStartSignalIsNotGiven) {
  // The race is entered in frame 2 and reset in frame 3 at second 100; its
  // start signal is due at 103, but the clock jumps from 102 to 104.
  runScript("clock 0\nsecond 0 100\nsecond 60 101\nsecond 120 102\nsecond 180 104\nat 2 B\nend 400\n");
  EXPECT_EQ(race.startTime[0], 103);
  EXPECT_EQ(firstMessage(0, "FAHREN"), nullptr);
  EXPECT_EQ(firstMessage(1, "FAHREN"), nullptr);
}

TEST_F(ScriptedRace, AClockAtTheEndOfItsRangeWrapsAround) {
  runScript("clock 60\nsecond 0 2147483640\nat 2 B\nend 900\n");
  EXPECT_EQ(scriptSecondAt(script, 900), INT32_MIN + 7);
  EXPECT_EQ(race.state, Quit);
  EXPECT_EQ(race.raceStart, 2147483640 + 3);
}

TEST_F(ScriptedRace, TheFrameRateFollowsTheFramesOfEachSecond) {
  runScript("clock 50\nend 500\n");
  // The first two changes blend into 60, the third takes 50 as it is.
  EXPECT_FLOAT_EQ(race.framesPerSecond, 50.0f);
}

TEST_F(ScriptedRace, AfterAWholeRaceErasingTheCarsLeavesThePlan) {
  const std::vector<int> plan = planPixels();
  runScript("at 2 B\nat 240 W\nat 240.1 E\nat 900 P\nat 1500 O\nend 3000\n");
  eraseCar(1);
  eraseCar(-1);
  EXPECT_EQ(planPixels(), plan);
}

TEST_F(ScriptedRace, TheEndOfInputEndsTheLoopFromARace) {
  runScript("at 2 R\nat 300 I\n");
  EXPECT_EQ(race.state, Quit);
  EXPECT_EQ(sessionFrame(), 301);
}

// A session recorded with keys from a key source and a clock of its own,
// then played back: the same frames, messages, cars and screen.
int32_t recordedClock() { return 7000 + sessionFrame() / 45; }
void recordedKeys(int) {
  struct {
    int32_t frame;
    int code;
  } static const keys[] = {{3, 'b'},   {200, 'e'}, {201, 'p'},  {260, 'w'}, {700, 'q'},
                           {701, 'q'}, {900, 'i'}, {1300, 'e'}, {2400, 27}, {2401, 27}};
  // Polled once per lane step; each key arrives once, in its frame.
  static int32_t lastFrame = -1;
  if (sessionFrame() == lastFrame) return;
  lastFrame = sessionFrame();
  for (const auto& k : keys)
    if (k.frame == sessionFrame()) keyQueuePush(k.code);
}

struct Outcome {
  std::vector<std::string> messages;
  RaceData race;
  std::vector<int> plan;
};

Outcome outcome() {
  Outcome o;
  for (const ShownMessage& m : sessionLaneMessages())
    o.messages.push_back(std::to_string(m.frame) + ":" + std::to_string(m.lane) + ":" + m.text);
  o.race = race;
  o.plan = planPixels();
  return o;
}

TEST_F(ScriptedRace, ARecordedRacePlaysBackIdentically) {
  const std::string path = std::string(TAVO_BINARY_DIR) + "/race_recording_test.txt";
  std::remove(path.c_str());
  RaceSessionSettings record;
  record.headless = true;
  record.recordPath = path.c_str();
  record.asFastAsItCan = true;
  std::string error;
  ASSERT_TRUE(beginRaceSession(record, error)) << error;
  setSessionRealClock(recordedClock);
  setKeySource(recordedKeys);
  runRace();
  const Outcome recorded = outcome();
  finishRaceSession();
  setSessionRealClock(nullptr);
  ASSERT_GT(recorded.messages.size(), 6u);

  // Back to the state before the session, then the replay.
  closegraph();
  SetUp();
  RaceSessionSettings replay;
  replay.headless = true;
  replay.replayPath = path.c_str();
  ASSERT_TRUE(beginRaceSession(replay, error)) << error;
  runRace();
  const Outcome replayed = outcome();
  EXPECT_EQ(replayed.messages, recorded.messages);
  EXPECT_EQ(replayed.plan, recorded.plan);
  EXPECT_EQ(replayed.race.framesPerSecond, recorded.race.framesPerSecond);
  for (int lane = 0; lane < 2; ++lane) {
    EXPECT_EQ(replayed.race.cars[lane].position, recorded.race.cars[lane].position);
    EXPECT_EQ(replayed.race.cars[lane].partIndex, recorded.race.cars[lane].partIndex);
    EXPECT_EQ(replayed.race.cars[lane].speed, recorded.race.cars[lane].speed);
    EXPECT_EQ(replayed.race.laps[lane], recorded.race.laps[lane]);
  }
  EXPECT_EQ(replayed.race.state, Quit);
}

// The results log sees every crossing in the frame the lane messages show
// it, the start signal in the frame of "FAHREN", and who drove each lane.
TEST_F(ScriptedRace, TheResultsFollowTheLapsFrameByFrame) {
  runScript("at 2 R\nat 180.1 W\nat 180.1 O\nend 5000\n");
  ASSERT_EQ(racesOfTheRun().size(), 1u);
  const RaceOfTheRun& r = racesOfTheRun()[0];
  const ShownMessage* start = firstMessage(0, "FAHREN");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(r.startFrame, start->frame);
  EXPECT_TRUE(r.lanes[0].computer);
  EXPECT_FALSE(r.lanes[1].computer);
  // Until the message that ended the race (a demonstration follows later).
  const ShownMessage* last = nullptr;
  for (const ShownMessage& m : sessionLaneMessages())
    if (m.endsRace != 0 && last == nullptr) last = &m;
  ASSERT_NE(last, nullptr);
  for (int lane = 0; lane < 2; ++lane) {
    std::vector<int64_t> lapFrames;
    for (const ShownMessage& m : sessionLaneMessages())
      if (m.lane == lane && lapsOf(m.text) >= 0 && m.frame <= last->frame) lapFrames.push_back(m.frame);
    EXPECT_EQ(r.lanes[lane].crossings, lapFrames) << "lane " << lane;
  }
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.winner, 0) << "the computer beats a player at the slow level";
  EXPECT_EQ(r.lanes[0].completedLaps(), 10);
  EXPECT_EQ(windowTitleText(), raceTitleText(r, 1, raceResultsTrackDigit(), 60));
  EXPECT_NE(windowTitleText().find("Sieger: links (Computer), "), std::string::npos) << windowTitleText();
}

// The title names the record to beat on the players' lanes before the
// start signal: the file's, lowered by what the run itself has driven.
std::string titleAtTheStart;
void keepTitleAtTheStart(const LaneMessageRecord& m) {
  keepMessage(m);
  if (std::string(m.text) == "FAHREN" && titleAtTheStart.empty()) titleAtTheStart = windowTitleText();
}

TEST_F(ScriptedRace, TheTitleShowsTheRecordToBeat) {
  TempFolder folder("tavo-records-title-");
  const char* before = std::getenv(USER_DATA_VARIABLE);
  const std::string saved = before != nullptr ? before : "";
  setenv(USER_DATA_VARIABLE, folder.path.c_str(), 1);
  char line[96];
  std::snprintf(line, sizeof line, "tavo records 1\nTr1 %08x lane 0 fps 60 lap 99990 race -\n",
                static_cast<unsigned>(trackHash(OVAL_SECTION)));
  std::filesystem::create_directories(folder.path + "/tavo");
  folder.write("tavo/records.txt", line);
  raceResultsTrack('1', OVAL_SECTION);
  setRaceRecordsKept(true);
  titleAtTheStart.clear();
  setLaneMessageListener(keepTitleAtTheStart);
  runScript("at 2 B\nat 180 W\nat 180.1 O\nend 5000\n");
  EXPECT_EQ(titleAtTheStart, "tavo - Bahn 1, Rennen 1 - Rekord links: Runde 99.99 s - Rekord rechts: noch keiner");
  ASSERT_EQ(racesOfTheRun().size(), 1u);
  const RaceOfTheRun& r = racesOfTheRun()[0];
  ASSERT_TRUE(r.finished);
  // After the race its laps are the records to beat (nothing written yet).
  const bool both[2] = {true, true};
  const std::string best[2] = {hundredthsText(framesToHundredths(playersBest(r, 0).lapFrames, 60)),
                               hundredthsText(framesToHundredths(playersBest(r, 1).lapFrames, 60))};
  const int16_t w = r.winner;
  const std::string race = hundredthsText(framesToHundredths(playersBest(r, w).raceFrames, 60));
  const std::string lanes[2] = {std::string("Rekord links: Runde ") + best[0] + " s",
                                std::string("Rekord rechts: Runde ") + best[1] + " s"};
  EXPECT_EQ(recordsToBeatText(both), lanes[0] + (w == 0 ? ", 10 Runden " + race + " s" : "") + " - " + lanes[1] +
                                         (w == 1 ? ", 10 Runden " + race + " s" : ""));
  setRaceRecordsKept(false);
  EXPECT_EQ(recordsToBeatText(both), "") << "a run that keeps no records shows none";
  EXPECT_EQ(readWholeFile(folder.path + "/tavo/records.txt"), line) << "the file is only read";
  if (before != nullptr)
    setenv(USER_DATA_VARIABLE, saved.c_str(), 1);
  else
    unsetenv(USER_DATA_VARIABLE);
}

// Esc gives the race up: no winner, and the next race is the second.
TEST_F(ScriptedRace, ARaceGivenUpHasNoWinnerAndTheNextIsCountedOn) {
  runScript("at 2 B\nat 180 E\nat 180.1 P\nat 600 Esc\nat 700 L\nat 900 W\nend 1200\n");
  ASSERT_EQ(racesOfTheRun().size(), 2u);
  EXPECT_FALSE(racesOfTheRun()[0].finished);
  EXPECT_GT(racesOfTheRun()[0].lanes[0].crossings.size(), 0u);
  EXPECT_FALSE(racesOfTheRun()[1].lanes[0].computer);
  EXPECT_TRUE(racesOfTheRun()[1].lanes[1].computer);
  EXPECT_FALSE(racesOfTheRun()[1].finished) << "the input ended during the second race";
  EXPECT_NE(windowTitleText().find(", Rennen 2 - Abgebrochen, kein Sieger"), std::string::npos) << windowTitleText();
}

// A run of many races keeps the last hundred for the notice and, of the
// earlier ones, only the race that holds the players' best laps: memory
// stays flat however long a kiosk runs, and no record is lost.
TEST_F(ScriptedRace, ALongRunKeepsTheLastRacesAndTheEarlierRecordHolders) {
  std::string keys = "at 2 B\nat 240 W\nat 240.1 O\nat 1500 Esc\n";
  for (int i = 0; i < 120; ++i) {
    const int frame = 1600 + 20 * i;
    keys += "at " + std::to_string(frame) + " B\nat " + std::to_string(frame + 10) + " Esc\n";
  }
  runScript(keys + "end 4100\n");
  ASSERT_EQ(racesOfTheRun().size(), 100u);
  const std::vector<RaceOfTheRun> forRecords = racesForRecords();
  ASSERT_EQ(forRecords.size(), 101u) << "only the first race, with laps, holds a best";
  EXPECT_GT(forRecords.front().lanes[0].completedLaps(), 1);
  EXPECT_GT(forRecords.front().lanes[1].completedLaps(), 1);
  const std::string notice = raceResultsNotice();
  EXPECT_EQ(notice.rfind("\n\n(Rennen 1 bis 21 dieses Laufs sind hier nicht aufgef\x81hrt.)", 0), 0u) << notice;
  EXPECT_EQ(notice.find("Rennen 21 auf Bahn"), std::string::npos);
  EXPECT_NE(notice.find("Rennen 22 auf Bahn"), std::string::npos);
  EXPECT_NE(notice.find("Rennen 121 auf Bahn"), std::string::npos);
  EXPECT_NE(windowTitleText().find(", Rennen 121 - Abgebrochen"), std::string::npos) << windowTitleText();
}

// A demonstration is no race of the players.
TEST_F(ScriptedRace, TheDemonstrationIsNoRace) {
  runScript("end 4000\n");
  EXPECT_TRUE(racesOfTheRun().empty());
}

}  // namespace
