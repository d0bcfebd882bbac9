#include "race/race_loop.h"

#include <cstring>

#include "plan/car_drawing.h"
#include "plan/car_glide.h"
#include "plan/graphics.h"
#include "race/car_motion.h"
#include "race/demo_driver.h"
#include "race/lane_messages.h"
#include "race/laps_timing.h"
#include "race/race_arithmetic.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race/race_state.h"
#include "support/console.h"
#include "support/key_codes.h"
#include "track/track.h"

namespace {

// What the loop knows of the frame just run, for the pacing.
struct RaceLoop {
  bool stoodStill = false;  // it changed nothing but the frame count
};

RaceLoop loop;

void drawCar(int16_t lane) {
  const Car& car = race.cars[lane];
  const int16_t side = LANE_SIDE[lane];
  eraseCar(side);
  if (car.inCurve == 0)
    drawCarOnStraight(car.partIndex, car.position, car.drift, car.turnSign, side, CAR_COLOUR[lane]);
  else
    drawCarOnCurve(car.partIndex, car.position, car.drift, side, CAR_COLOUR[lane]);
}

// The end of input leaves as Esc from a race and then from the menu would,
// so the report still follows and nothing waits for keys that cannot come.
void leaveAtEndOfInput() {
  if (race.state == Racing || race.state == Demo) handleKey(KEY_ESC);
  if (race.state == Menu) handleKey(KEY_ESC);
}

void readOneKey(int16_t lane) {
  const RaceHooks& hooks = raceHooks();
  if (hooks.keyReadDue != nullptr) hooks.keyReadDue(lane);
  if (!kbhit()) return;
  const int code = getch();
  if (hooks.keyRead != nullptr) hooks.keyRead(code, lane);
  if (code == KEY_INPUT_CLOSED) {
    leaveAtEndOfInput();
    return;
  }
  applyKeyToControls(handleKey(code));
}

// A new wall-clock second: the frame rate, the counters, due start signals.
void newSecond(int32_t now) {
  measureFrameRate();
  race.frameCount = 0;
  race.secondCount = static_cast<int16_t>(race.secondCount + 1);
  race.lastSecond = now;
  for (int16_t lane = 0; lane < LANE_COUNT; ++lane)
    if (race.startTime[lane] != 0 && race.startTime[lane] == race.lastSecond) giveStartSignal(lane);
}

void runFrameOnly() {
  const int32_t now = wallClockSeconds();
  if (now != race.lastSecond) newSecond(now);
  // A 16-bit count, as the original's; it wraps only beyond 32767 frames a second.
  race.frameCount = static_cast<int16_t>(race.frameCount + 1);
  if (checkPanelState() == 1) resetCars();
  for (int16_t lane = 0; lane < LANE_COUNT; ++lane) runLaneStep(lane);
}

// The race as it stands, its frame count left out. Copied byte for byte, so
// that equal copies mean every value is the same.
void copyBesidesTheCount(RaceData& copy) {
  std::memcpy(&copy, &race, sizeof copy);
  copy.frameCount = 0;
}

// A frame goes from the race as it stands, the clock's second and a key to
// the race after it (and the cars drawn where it leaves them). One that
// left the race as it was is followed by frames that do the same, while
// no key comes and the second stays: a key or a new second that changed
// anything, the clock's reading included, shows in the race.
void runFrame() {
  RaceData before;
  copyBesidesTheCount(before);
  runFrameOnly();
  RaceData after;
  copyBesidesTheCount(after);
  loop.stoodStill = std::memcmp(&before, &after, sizeof before) == 0;
}

}  // namespace

bool lastFrameStoodStill() { return loop.stoodStill; }

void applyKeyToControls(int character) {
  int16_t lane = 0;
  int16_t level = 0;
  // clang-format off
  switch (character) {
    case 'Q': lane = 0; level = race.cars[0].level != 0 ? 0 : -1; break;
    case 'W': lane = 0; level = 1; break;
    case 'E': lane = 0; level = 2; break;
    case 'I': lane = 1; level = race.cars[1].level != 0 ? 0 : -1; break;
    case 'O': lane = 1; level = 1; break;
    case 'P': lane = 1; level = 2; break;
    default: return;
  }
  // clang-format on
  if (!isComputerLane(lane)) race.cars[lane].level = level;
}

void resetCars() {
  for (int16_t lane = 0; lane < LANE_COUNT; ++lane) {
    const int16_t side = LANE_SIDE[lane];
    eraseCar(side);
    glideCarPlaced(lane);  // back at the start: no glide across the plan
    Car& car = race.cars[lane];
    car.partIndex = track.startPartIndex;
    car.inCurve = 0;
    // The length the latest straight drawing set: in a two-colour mode lane
    // 1 starts behind the line by lane 0's longer car.
    car.position = static_cast<int32_t>(track.startLineOffset) - carDrawing.halfLength;
    car.speed = 0;
    car.level = 0;
    car.turnSign = 1;
    car.drift = 0;
    car.driftRate = 0;
    car.lateralAccel = 0;
    const int32_t start = wrapAdd32(race.lastSecond, 1 + (isRunning() ? 2 : 0));
    race.startTime[0] = start;
    race.startTime[1] = start;
    race.raceStart = start;
    drawCarOnStraight(car.partIndex, car.position, car.drift, car.turnSign, side, CAR_COLOUR[lane]);
    if (lane == 0) showKeyLine(" Q, W, E", " I, O, P");
    race.laps[lane] = -1;
    if (isComputerLane(0) && isComputerLane(1))
      showLaneMessage("Demo", LANE_TEXT_DEMO, lane, 0);
    else
      showLaneMessage("-Warten-", LANE_TEXT_WAIT, lane, 0);
  }
  if (raceHooks().carsReset != nullptr) raceHooks().carsReset();
}

void runLaneStep(int16_t lane) {
  Car& car = race.cars[lane];
  advanceCar(lane);
  drawCar(lane);
  readOneKey(lane);
  const bool waiting = secondIsLater(race.startTime[lane], race.lastSecond);
  if (waiting) car.level = 0;
  if (isComputerLane(lane) && !waiting) {
    if (race.laps[lane] >= RACE_LAPS)
      car.level = 0;
    else
      chooseLevel(lane);
  }
  if (waiting) {
    car.speed = 0;
    return;
  }
  driveCar(lane);
}

void runRace() {
  const RaceHooks& hooks = raceHooks();
  if (hooks.raceBegins != nullptr) hooks.raceBegins();
  race.startTime[0] = 0;
  race.startTime[1] = 0;
  race.raceStart = 0;
  race.lastSecond = wallClockSeconds();
  race.frameCount = 0;
  race.secondCount = 1;
  loop.stoodStill = false;
  // Keys typed before the race are not for it.
  while (kbhit()) {
    if (getch() == KEY_INPUT_CLOSED) break;
  }
  while (!isQuitting()) {
    if (hooks.frameBegins != nullptr) hooks.frameBegins();
    runFrame();
    presentFrame();
  }
  if (hooks.raceEnds != nullptr) hooks.raceEnds();
}
