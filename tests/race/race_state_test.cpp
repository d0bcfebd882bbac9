/*
 * Checks the race's state machine: which state, flags, lane texts and return value follow from
 * each event. A table holds one row for every pairing of the four states with the eight events,
 * and one test plays all rows through handleKey, checkPanelState or showLaneMessage. The smaller
 * tests cover what the table leaves out, such as the exact idle limit, the reset reported after a
 * change and the cutting of long texts. All of them work on the global race record and move time
 * by setting testSecond.
 */
#include <cstring>
#include <string>

#include "race/lane_messages.h"
#include "race/race_data.h"
#include "race/race_state.h"
#include "race_fixture.h"

namespace {

enum Event { KEY_R, KEY_L, KEY_B, KEY_ESC, KEY_OTHER, CODE_ZERO, IDLE, ENDS_RACE };
// Indexed by Event, so the order here must match the enumerators.
const char* const EVENT_NAMES[] = {"key R", "key L", "key B", "Esc", "key W", "code 0", "idle > 30 s", "10th lap"};
const char* stateName(RaceState s) {
  switch (s) {
    case Menu: return "Menu";
    case Demo: return "Demo";
    case Racing: return "Racing";
    case Quit: return "Quit";
  }
  return "?";
}

// Values the flags hold before the event, so that a cell that must leave
// them alone shows when it touches them.
constexpr int16_t UNTOUCHED_FLAG = 7;
// 7 and 5 differ from the 0 and 1 that the table expects of a written flag, and from each other.
constexpr int16_t UNTOUCHED_COMPUTER = 5;
// Lies outside the values a row can expect, so it cannot be mistaken for a real flag value.
constexpr int U = -100;  // expected: the flag keeps its value from before

// One row of the table: the starting state and event, then everything expected afterwards. Menu
// with key R, for example, leads to Racing with a pending change, the computer driving lane 0,
// both lane texts cleared and result 0, as the key was used up.
struct Cell {
  RaceState from;
  Event event;
  RaceState to;
  int stateChanged, raceFinished, demoInterrupted, computer0, computer1;
  bool resultsCleared;
  int result;  // handleKey's result, or checkPanelState's for the idle event
};

// stateChanged 0 for the idle event into Demo: checkPanelState enters Demo
// and processes the change in the same call (and returns 1: reset).
const Cell CELLS[] = {
    {Menu, KEY_R, Racing, 1, 0, 0, 1, 0, true, 0},
    {Menu, KEY_L, Racing, 1, 0, 0, 0, 1, true, 0},
    {Menu, KEY_B, Racing, 1, 0, 0, 0, 0, true, 0},
    {Menu, KEY_ESC, Quit, U, U, U, U, U, false, 0},
    {Menu, KEY_OTHER, Menu, U, U, U, U, U, false, 'W'},
    {Menu, CODE_ZERO, Menu, U, U, U, U, U, false, 0},
    {Menu, IDLE, Demo, 0, 0, 0, 1, 1, false, 1},
    {Menu, ENDS_RACE, Menu, U, U, U, U, U, false, -1},
    {Demo, KEY_R, Racing, 1, 0, 0, 1, 0, true, 0},
    {Demo, KEY_L, Racing, 1, 0, 0, 0, 1, true, 0},
    {Demo, KEY_B, Racing, 1, 0, 0, 0, 0, true, 0},
    {Demo, KEY_ESC, Menu, 1, 0, 1, 0, 0, false, 0},
    {Demo, KEY_OTHER, Menu, 1, 0, 1, 0, 0, false, 'W'},
    {Demo, CODE_ZERO, Demo, U, U, U, U, U, false, 0},
    {Demo, IDLE, Demo, U, U, U, U, U, false, 0},
    {Demo, ENDS_RACE, Menu, 1, 1, 0, 0, 0, false, -1},
    {Racing, KEY_R, Racing, U, U, U, U, U, false, 'R'},
    {Racing, KEY_L, Racing, U, U, U, U, U, false, 'L'},
    {Racing, KEY_B, Racing, U, U, U, U, U, false, 'B'},
    {Racing, KEY_ESC, Menu, 1, 0, 0, 0, 0, true, 0},
    {Racing, KEY_OTHER, Racing, U, U, U, U, U, false, 'W'},
    {Racing, CODE_ZERO, Racing, U, U, U, U, U, false, 0},
    {Racing, IDLE, Racing, U, U, U, U, U, false, 0},
    {Racing, ENDS_RACE, Menu, 1, 1, 0, 0, 0, false, -1},
    {Quit, KEY_R, Quit, U, U, U, U, U, false, 'R'},
    {Quit, KEY_L, Quit, U, U, U, U, U, false, 'L'},
    {Quit, KEY_B, Quit, U, U, U, U, U, false, 'B'},
    {Quit, KEY_ESC, Quit, U, U, U, U, U, false, 27},
    {Quit, KEY_OTHER, Quit, U, U, U, U, U, false, 'W'},
    {Quit, CODE_ZERO, Quit, U, U, U, U, U, false, 0},
    {Quit, IDLE, Quit, U, U, U, U, U, false, 0},
    {Quit, ENDS_RACE, Quit, U, U, U, U, U, false, -1},
};

class StateMachine : public RaceFixture {};

// The letters mix lower and upper case on purpose, as the expected results are upper case. The
// default serves CODE_ZERO; the idle and tenth lap events do not come through here.
int keyCode(Event e) {
  switch (e) {
    case KEY_R: return 'r';  // lower case is taken as upper case
    case KEY_L: return 'L';
    case KEY_B: return 'b';
    case KEY_ESC: return 27;
    case KEY_OTHER: return 'w';
    default: return 0;
  }
}

TEST_F(StateMachine, EveryStateAndEventCell) {
  for (const Cell& cell : CELLS) {
    // Each row starts from fresh data, so nothing carries over from the row before.
    resetRaceData();
    race.state = cell.from;
    // A pending change would be processed in place of the idle test, so it has to be clear before
    // the IDLE rows run.
    race.stateChanged = 0;
    race.raceFinished = UNTOUCHED_FLAG;
    race.demoInterrupted = UNTOUCHED_FLAG;
    race.computerDrives[0] = UNTOUCHED_COMPUTER;
    race.computerDrives[1] = UNTOUCHED_COMPUTER;
    std::strcpy(race.laneResult[0], "12 / 3");
    std::strcpy(race.laneResult[1], "14 / 3");
    testSecond = 6000;
    race.lastActivity = 6000;

    // Stays -1 for ENDS_RACE, whose call yields no result; those rows expect -1.
    int result = -1;
    switch (cell.event) {
      case IDLE:
        // 6031 - 6000 = 31 seconds, one more than the limit.
        testSecond = 6031;
        result = checkPanelState();
        break;
      // Colour code 0 keeps the text out of laneResult, so "12 / 3" must survive; the last
      // argument 1 is what ends the race.
      case ENDS_RACE: showLaneMessage("40 / 10", 0, 0, 1); break;
      default: result = handleKey(keyCode(cell.event)); break;
    }

    const std::string where = std::string(stateName(cell.from)) + " + " + EVENT_NAMES[cell.event];
    SCOPED_TRACE(where);
    EXPECT_STREQ(stateName(race.state), stateName(cell.to));
    auto expectFlag = [](int expected, int16_t actual, int16_t untouched, const char* name) {
      // U stands for the value set before the event: Menu with Esc must leave raceFinished at 7
      // and stateChanged at 0.
      EXPECT_EQ(actual, expected == U ? untouched : expected) << name;
    };
    expectFlag(cell.stateChanged, race.stateChanged, 0, "stateChanged");
    expectFlag(cell.raceFinished, race.raceFinished, UNTOUCHED_FLAG, "raceFinished");
    expectFlag(cell.demoInterrupted, race.demoInterrupted, UNTOUCHED_FLAG, "demoInterrupted");
    expectFlag(cell.computer0, race.computerDrives[0], UNTOUCHED_COMPUTER, "computerDrives[0]");
    expectFlag(cell.computer1, race.computerDrives[1], UNTOUCHED_COMPUTER, "computerDrives[1]");
    EXPECT_EQ(race.laneResult[0][0] == 0, cell.resultsCleared) << "lane 0 result";
    EXPECT_EQ(race.laneResult[1][0] == 0, cell.resultsCleared) << "lane 1 result";
    EXPECT_EQ(result, cell.result) << "result";
  }
}

// 0x100 | 'w' is 0x177, whose low byte 0x77 is 'w' and comes back as 'W'. 0x4800 has low byte 0
// and counts as no key, while the last code still starts a race through its 'b'.
TEST_F(StateMachine, OnlyTheLowByteOfACodeCounts) {
  race.stateChanged = 0;
  EXPECT_EQ(handleKey(0x100 | 'w'), 'W');
  EXPECT_EQ(handleKey(0x4800), 0);  // the first code of a cursor key
  EXPECT_EQ(handleKey(0x100 | 'b'), 0);
  EXPECT_EQ(race.state, Racing);
}

TEST_F(StateMachine, EveryKeyButCodeZeroIsActivity) {
  race.stateChanged = 0;
  race.lastActivity = 1;
  testSecond = 7000;
  handleKey(0);
  EXPECT_EQ(race.lastActivity, 1);
  handleKey('x');
  EXPECT_EQ(race.lastActivity, 7000);
}

TEST_F(StateMachine, TheDemonstrationStartsOnlyAfterMoreThanThirtySeconds) {
  race.stateChanged = 0;
  race.lastActivity = 6000;
  // Exactly 30 seconds must not be enough; the next second is.
  testSecond = 6030;
  EXPECT_EQ(checkPanelState(), 0);
  EXPECT_EQ(race.state, Menu);
  testSecond = 6031;
  EXPECT_EQ(checkPanelState(), 1);
  EXPECT_EQ(race.state, Demo);
  // Entering the demonstration also renews the activity time.
  EXPECT_EQ(race.lastActivity, 6031);
}

TEST_F(StateMachine, APendingChangeStopsTheIdleTest) {
  race.stateChanged = 1;
  // 9000 idle seconds would be plenty for a demonstration, yet the pending change is handled first
  // and renews lastActivity.
  race.lastActivity = 0;
  testSecond = 9000;
  EXPECT_EQ(checkPanelState(), 1);  // program start: reset, no demonstration
  EXPECT_EQ(race.state, Menu);
  EXPECT_EQ(race.lastActivity, 9000);
}

// Which processed changes reset the cars.
TEST_F(StateMachine, ResetFollowsEveryChangeButAFinishedRaceAndAnInterruptedDemo) {
  struct Case {
    const char* name;
    RaceState state;
    int16_t raceFinished, demoInterrupted, reset;
  } cases[] = {
      {"entering a race", Racing, 0, 0, 1},
      {"entering the demonstration", Demo, 0, 0, 1},
      {"Esc in a race", Menu, 0, 0, 1},
      {"a finished race", Menu, 1, 0, 0},
      {"an interrupted demonstration", Menu, 0, 1, 0},
  };
  for (const Case& c : cases) {
    race.state = c.state;
    race.stateChanged = 1;
    race.raceFinished = c.raceFinished;
    race.demoInterrupted = c.demoInterrupted;
    EXPECT_EQ(checkPanelState(), c.reset) << c.name;
    EXPECT_EQ(race.stateChanged, 0) << c.name;
    // The first call cleared stateChanged and the clock stands still, so the second finds neither
    // a change nor idle time.
    EXPECT_EQ(checkPanelState(), 0) << c.name << ": only once";
  }
}

TEST_F(StateMachine, OnlyAHumanLanesLapMessageWithCodeOneIsKept) {
  race.state = Racing;
  race.computerDrives[0] = 0;
  race.computerDrives[1] = 1;
  // Fourteen characters go in and the first ten are kept.
  showLaneMessage("12345678901234", 1, 0, 0);
  EXPECT_STREQ(race.laneResult[0], "1234567890");
  // Lane 1 is driven by the computer, so its text is not kept even with code 1.
  showLaneMessage("33 / 4", 1, 1, 0);
  EXPECT_STREQ(race.laneResult[1], "");
  showLaneMessage("50 / 11", 0, 0, 0);
  EXPECT_STREQ(race.laneResult[0], "1234567890");
  race.state = Menu;
  showLaneMessage("60 / 5", 1, 0, 0);
  EXPECT_STREQ(race.laneResult[0], "1234567890") << "nothing at all happens in the menu";
}

TEST_F(StateMachine, AQuittingLoopIsNotSentBackToTheMenuByATenthLap) {
  race.state = Quit;
  // Unlike the table's tenth lap row this uses colour code 1, the one whose text a lane may keep,
  // and Quit must hold here too.
  showLaneMessage("40 / 10", 1, 0, 1);
  EXPECT_EQ(race.state, Quit);
}

}  // namespace
