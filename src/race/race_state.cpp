#include "race/race_state.h"

#include "plan/display_info.h"
#include "plan/text_strip.h"
#include "race/race_arithmetic.h"
#include "race/race_data.h"
#include "support/ascii.h"
#include "support/console.h"
#include "support/key_codes.h"

namespace {

void clearResults() {
  race.laneResult[0][0] = 0;
  race.laneResult[1][0] = 0;
}

// The flags a transition sets; every transition sets all of them, and the
// ones it does not name are 0.
struct StateFlags {
  int16_t raceFinished = 0;
  int16_t demoInterrupted = 0;
  int16_t computerDrives[LANE_COUNT] = {};  // lane 0 first
};

void enterState(RaceState next, const StateFlags& flags) {
  race.state = next;
  race.stateChanged = 1;
  race.raceFinished = flags.raceFinished;
  race.demoInterrupted = flags.demoInterrupted;
  for (int lane = 0; lane < LANE_COUNT; ++lane) race.computerDrives[lane] = flags.computerDrives[lane];
}

}  // namespace

int16_t isComputerLane(int16_t lane) { return race.computerDrives[lane]; }
int16_t isRunning() { return race.state != Menu ? 1 : 0; }
int16_t isQuitting() { return race.state == Quit ? 1 : 0; }

void endRace() {
  // Only a race or a demonstration ends so; a loop about to quit stays quitting.
  if (race.state == Racing || race.state == Demo) enterState(Menu, {.raceFinished = 1});
}

int handleKey(int code) {
  const int c = upperAscii(code & 0xFF);
  if (c == 0) return 0;
  race.lastActivity = wallClockSeconds();
  const RaceState state = race.state;
  if ((state == Menu || state == Demo) && (c == 'R' || c == 'L' || c == 'B')) {
    // R: the player takes the right lane, L the left, B both.
    enterState(Racing, {.computerDrives = {c == 'R', c == 'L'}});
    clearResults();
    return 0;
  }
  if (state == Menu && c == KEY_ESC) {
    race.state = Quit;
    return 0;
  }
  if (state == Racing && c == KEY_ESC) {
    clearResults();
    enterState(Menu, {});
    return 0;
  }
  if (state == Demo) {
    // Any key ends the demonstration; the cars go on where they are.
    enterState(Menu, {.demoInterrupted = 1});
    return c == KEY_ESC ? 0 : c;
  }
  return c;
}

int16_t checkPanelState() {
  if (race.stateChanged == 0 && race.state == Menu) {
    if (wrapSub32(wallClockSeconds(), race.lastActivity) > IDLE_SECONDS) enterState(Demo, {.computerDrives = {1, 1}});
  }
  if (race.stateChanged == 0) return 0;
  if (race.state == Menu || race.state == Demo) {
    char text[STRIP_TEXT_SIZE];
    formatMenuLine(text, race.state == Demo);
    drawStatusLine(text);
  }
  if (race.state == Menu) {
    const int16_t white = static_cast<int16_t>(displayInfo.colourCount - 1);
    drawLaneBox(race.laneResult[0], 0, white);
    drawLaneBox(race.laneResult[1], 1, white);
  }
  race.lastActivity = wallClockSeconds();
  race.stateChanged = 0;
  if (race.demoInterrupted == 1) return 0;
  return race.raceFinished == 0 ? 1 : 0;
}
