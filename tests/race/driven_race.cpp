/*
 * Drives the real race loop from inside, through hooks. driveShippedTrack loads a track, installs
 * a virtual clock and two hooks, then calls runRace, which returns once the hook at each frame's
 * start has sent the Esc keys. That hook logs the frame just ended, advances the clock, decides
 * whether to stop and presses the players' keys; the message hook logs cars flying off. Everything
 * they share lives in the file-level session, so only one drive can run at a time.
 */
#include "driven_race.h"

#include <cstdio>

#include "plan/car_drawing.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "race/car_motion.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race/race_loop.h"
#include "race/race_state.h"
#include "raster/screen.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

constexpr int32_t FIRST_SECOND = 100000;

struct Session {
  DrivenSettings settings;
  DrivenRun run;
  int32_t frame = 0;
  int runsBegun = 0;
  int runsEnded = 0;
  bool inRun = false;
  // Starts below 0 so that reaching 0 laps, just after the start signal, already counts as a
  // crossing.
  int16_t lastLaps[2] = {-1, -1};
  int16_t lastPart[2] = {0, 0};
  int32_t lastPosition[2] = {0, 0};
  int32_t stuckFrames[2] = {0, 0};
};

Session session;

// Time follows the frame count alone, in whole seconds: at 25 frames per second frames 25 to 49
// all give FIRST_SECOND + 1. The rate must not be 0, which driveShippedTrack ensures.
int32_t virtualSecond() { return FIRST_SECOND + session.frame / session.settings.framesPerSecond; }

void noKeys(int) {}

// The database is read on the first call and kept for later ones. When the digit has no section,
// the track is left untouched.
bool loadShippedTrack(int digit) {
  static TextDatabase database = loadTextDatabase(TAVO_SOURCE_DIR "/data/TAVO.GB1", DATABASE_SECTION_LIMIT);
  const char* section = findTrackSection(database, static_cast<char>('0' + digit));
  if (section == nullptr) return false;
  resetTrack();
  readTrackSection(section);
  layOutTrack();
  return true;
}

void leave() {
  // Esc ends a race or a demonstration, and Esc in the menu the loop.
  if (race.state != Menu) handleKey(KEY_ESC);
  handleKey(KEY_ESC);
}

bool playersDrive() {
  return session.settings.driving == Driving::SlowPlayers || session.settings.driving == Driving::FastPlayers;
}

// A car that may drive, and is driven, yet keeps its place in an arc.
void noteStandstillInArc(int lane, LaneLog& log) {
  const Car& car = race.cars[lane];
  const bool drives = race.startTime[lane] <= race.lastSecond && car.level > 0;
  const bool still =
      car.inCurve == 1 && car.partIndex == session.lastPart[lane] && car.position == session.lastPosition[lane];
  // One frame of movement, of level 0 or outside an arc starts the count again, so only an
  // unbroken standstill adds up. With 3 seconds at 25 frames per second, the 76th such frame marks
  // the lane as frozen.
  session.stuckFrames[lane] = drives && still ? session.stuckFrames[lane] + 1 : 0;
  session.lastPart[lane] = car.partIndex;
  session.lastPosition[lane] = car.position;
  if (!log.frozen && session.stuckFrames[lane] > session.settings.stuckSeconds * session.settings.framesPerSecond) {
    log.frozen = true;
    log.frozenPart = track.parts[car.partIndex].number;
    log.frozenPosition = car.position;
  }
}

// A frozen car counts as done, since it would otherwise hold the run open until the frame limit.
bool everyLaneDone() {
  if (session.settings.stopAfterLaps <= 0 || !session.inRun) return false;
  const Driving d = session.settings.driving;
  for (int lane = 0; lane < 2; ++lane) {
    // In a one-player race the player's lane never drives.
    const bool standing = (d == Driving::ComputerLeft && lane == 1) || (d == Driving::ComputerRight && lane == 0);
    const LaneLog& log = session.run.lanes[lane];
    if (!standing && !log.frozen && log.completedLaps() < session.settings.stopAfterLaps) return false;
  }
  return true;
}

// Replacing the whole log is why only the last of several runs is reported. Learned exit limits
// sit in the track and survive this.
void beginRun() {
  session.run = DrivenRun{};
  session.run.startFrame = session.frame;
  for (LaneLog& log : session.run.lanes) log.framesPerSecond = session.settings.framesPerSecond;
  session.inRun = true;
  session.lastLaps[0] = session.lastLaps[1] = -1;
  session.stuckFrames[0] = session.stuckFrames[1] = 0;
  ++session.runsBegun;
}

void frameBegins() {
  Session& s = session;
  // Lap crossings and the state of the frame that has just ended.
  if (s.inRun) {
    for (int lane = 0; lane < 2; ++lane) {
      LaneLog& log = s.run.lanes[lane];
      // The frame counter has not advanced yet, so a crossing carries the same frame number as a
      // flight logged during that frame.
      if (race.laps[lane] > s.lastLaps[lane]) log.crossings.push_back(s.frame);
      s.lastLaps[lane] = race.laps[lane];
      const int32_t drift = race.cars[lane].drift;
      // A drift beyond FLY_OFF_DRIFT belongs to a car already off the track and would spoil the
      // maximum.
      if (drift <= FLY_OFF_DRIFT && drift > log.maxDrift) log.maxDrift = drift;
      noteStandstillInArc(lane, log);
    }
    if (race.state == Menu) {
      s.inRun = false;
      s.run.ended = true;
      s.run.frames = s.frame;
      ++s.runsEnded;
    }
  }
  ++s.frame;
  if (s.runsEnded >= s.settings.runs || s.frame > s.settings.frameLimit || everyLaneDone()) {
    // The counter has already moved on: with a limit of 400 the run stops at 401 and reports 400
    // frames.
    if (s.inRun) s.run.frames = s.frame - 1;
    leave();
    return;
  }
  if (!s.inRun && race.state == Menu && race.stateChanged == 0 && s.settings.driving != Driving::Demonstration) {
    // The player chooses the race; the reset follows in this frame.
    handleKey(playersDrive() ? 'B' : s.settings.driving == Driving::ComputerLeft ? 'R' : 'L');
  }
  if (s.inRun && playersDrive()) {
    // As a held key would: the level from the start signal on (before it
    // the race holds it at 0).
    for (int lane = 0; lane < 2; ++lane)
      if (race.startTime[lane] <= race.lastSecond && race.state == Racing)
        applyKeyToControls(s.settings.driving == Driving::SlowPlayers ? "WO"[lane] : "EP"[lane]);
  }
  // A race begins with the key above, a demonstration in the frame before,
  // where the idle test entered it and reset the cars.
  if (!s.inRun && race.state != Menu) beginRun();
  if (s.inRun && race.state == Racing && s.settings.playerLaps >= 0) {
    const int player = s.settings.driving == Driving::ComputerLeft ? 1 : 0;
    race.laps[player] = s.settings.playerLaps;
    // Kept in step with the forced count, or the next frame would log it as a crossing.
    s.lastLaps[player] = s.settings.playerLaps;
  }
  if (s.settings.forgetExitLimits) {
    for (TrackPart& part : track.parts) part.exitLimit[0] = part.exitLimit[1] = 0;
  }
}

void laneMessageShown(const char* text, int16_t, int16_t lane, int16_t) {
  const Car& car = race.cars[lane];
  // Flying off leaves the car beside the track; the reset's "-Warten-"
  // finds it in the slot.
  if (!session.inRun || car.drift <= FLY_OFF_DRIFT || text[0] != '-') return;
  session.run.lanes[lane].flights.push_back(
      FlightOff{session.frame, race.laps[lane], track.parts[car.partIndex].number, car.inCurve, car.position});
}

int32_t clock() { return virtualSecond(); }

}  // namespace

// Crossing 0 is the start, so lap k lies between crossings k - 1 and k. Crossings at frames 50 and
// 300 make lap 1 last 250 frames, 10 s at 25 frames per second. A lap not completed gives 0.
double LaneLog::lapSeconds(int lap) const {
  if (lap < 1 || lap >= static_cast<int>(crossings.size())) return 0.0;
  return static_cast<double>(crossings[lap] - crossings[lap - 1]) / framesPerSecond;
}

DrivenRun driveShippedTrack(int digit, const DrivenSettings& settings) {
  session = Session{};
  session.settings = settings;
  if (session.settings.framesPerSecond < 1) session.settings.framesPerSecond = DRIVEN_FRAME_RATE;
  if (!loadShippedTrack(digit)) return DrivenRun{};
  keyQueueReset();
  setKeySource(noKeys);
  setClockSource(clock);
  RaceHooks hooks{};
  hooks.frameBegins = frameBegins;
  hooks.laneMessageShown = laneMessageShown;
  setRaceHooks(hooks);
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics('v');
  drawStatusLine("Rennbahn");
  drawPlan();
  resetRaceData();
  resetCarDrawing();
  runRace();
  // Collected only after the loop, because beginRun would wipe the list; 0 means nothing was
  // learned for that lane.
  for (int16_t i = 0; i < MAX_PARTS + 2; ++i)
    for (int16_t lane = 0; lane < 2; ++lane)
      if (track.parts[i].exitLimit[lane] != 0)
        session.run.learned.push_back({i, track.parts[i].number, lane, track.parts[i].exitLimit[lane]});
  closegraph();
  setRaceHooks(RaceHooks{});
  setClockSource(nullptr);
  keyQueueReset();
  return session.run;
}
