// The race's state: the two cars, the per-lane values beside them, the state
// machine's flags and the frame-rate measure. One instance each, lane 0 first.
#pragma once

#include <cstdint>

struct Car {
  int16_t partIndex;     // table index of the part the car is on
  int16_t inCurve;       // 0 straight section, 1 arc section
  int32_t position;      // mm along the straight, or whole degrees into the arc
  int32_t speed;         // mm/s, never below 0
  int16_t level;         // -1 brake, 0 off, 1 slow, 2 fast
  int32_t drift;         // mm slid out of the slot; above 70 the car has flown off
  int32_t driftRate;     // mm/s
  int32_t lateralAccel;  // mm/s^2
  int16_t turnSign;      // -1 while or after a right-turning arc, else +1
};

enum RaceState : int16_t { Menu = 1, Demo = 2, Racing = 3, Quit = 4 };

constexpr int LANE_COUNT = 2;
constexpr int16_t LANE_SIDE[LANE_COUNT] = {+1, -1};
constexpr int16_t CAR_COLOUR[LANE_COUNT] = {14, 13};
// The lane's last result kept for the menu: at most this many characters.
constexpr int LANE_RESULT_LENGTH = 10;

struct RaceData {
  Car cars[LANE_COUNT];
  int32_t startTime[LANE_COUNT];  // wall-clock second from which the car may drive
  int16_t laps[LANE_COUNT];

  RaceState state;
  int16_t stateChanged;
  int16_t raceFinished;
  int16_t demoInterrupted;
  int16_t computerDrives[LANE_COUNT];
  char laneResult[LANE_COUNT][LANE_RESULT_LENGTH + 1];
  int32_t lastActivity;

  float framesPerSecond;
  int32_t lastSecond;
  int16_t frameCount;
  int16_t secondCount;
  int32_t raceStart;

  int16_t lastDemoPart[LANE_COUNT];  // computer driver: part of its previous decision
};

extern RaceData race;

// Puts every value back to its state at program start.
void resetRaceData();
