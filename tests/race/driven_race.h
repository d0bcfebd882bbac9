// Races on the shipped tracks, run through the race loop itself on the
// headless screen with a virtual clock at the game's pace (or another) and
// no keys: the demonstration that starts after the idle time, a one-player
// race in which the computer drives one lane, or two players who hold one
// level.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame_pacer.h"

constexpr int32_t DRIVEN_FRAME_RATE = DEFAULT_FRAME_RATE;

enum class Driving {
  Demonstration,  // nobody touches a key; the computer drives both lanes
  ComputerLeft,   // key R: the player takes the right lane and never drives
  ComputerRight,  // key L: the player takes the left lane and never drives
  SlowPlayers,    // key B: both players hold the slow level from their start signal
  FastPlayers,    // key B: both players hold the fast level from their start signal
};

struct FlightOff {
  int32_t frame;
  int16_t lap;  // the lane's laps when it flew off
  int16_t partNumber;
  int16_t inCurve;
  int32_t position;
};

struct LaneLog {
  // Frames at which the car crossed the counting point, the first one (0
  // laps) just after the start signal.
  std::vector<int32_t> crossings;
  std::vector<FlightOff> flights;
  int32_t maxDrift = 0;  // mm, the largest drift of a car still in its slot (70 at most)
  // The car drove but stood still in an arc for stuckSeconds: the step of
  // whole degrees a frame has become 0 (part number and degrees where).
  bool frozen = false;
  int16_t frozenPart = 0;
  int32_t frozenPosition = 0;
  // Seconds of lap k (1 for the first).
  double lapSeconds(int lap) const;
  int32_t framesPerSecond = DRIVEN_FRAME_RATE;
  int completedLaps() const { return crossings.empty() ? 0 : static_cast<int>(crossings.size()) - 1; }
};

struct DrivenRun {
  LaneLog lanes[2];        // of the first demonstration or of the race
  bool ended = false;      // a car completed its 10th lap and the state returned to the menu
  int32_t frames = 0;      // frames of the race loop until then (or until the limit)
  int32_t startFrame = 0;  // frame of the reset that started the demonstration or race
  // What the driver had learned when the loop ended, per table entry and
  // lane (entry 0 is the spare the first decision may write into).
  struct Learned {
    int16_t index;
    int16_t partNumber;
    int16_t lane;
    int32_t exitLimit;
  };
  std::vector<Learned> learned;
};

struct DrivenSettings {
  Driving driving = Driving::Demonstration;
  int32_t frameLimit = 60 * DRIVEN_FRAME_RATE * 60;  // an hour of virtual time
  // The driver starts every frame without its learned exit limits (to see
  // what the learning is worth); false: as in the game.
  bool forgetExitLimits = false;
  // Demonstrations (or races) run one after another on the same laid-out
  // track, each after the idle time of the menu (races: at once); the logs
  // hold the last one. The learned limits stay from one to the next.
  int runs = 1;
  // In a race: the laps the standing player is taken to have completed
  // (3 or more make the computer bold); -1 leaves them as counted.
  int16_t playerLaps = -1;
  // Frames per virtual second; the race measures its rate from them.
  int32_t framesPerSecond = DRIVEN_FRAME_RATE;
  // The run ends early once every lane has completed this many laps or
  // frozen in an arc (0: only the race's own end and the frame limit).
  int stopAfterLaps = 0;
  int32_t stuckSeconds = 3;
};

// Reads track digit (1 to 9) from data/TAVO.GB1 and lays it out as the
// game does, then runs the race loop until the last run has ended or the
// frame limit is reached.
DrivenRun driveShippedTrack(int digit, const DrivenSettings& settings);
