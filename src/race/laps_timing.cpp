#include "race/laps_timing.h"

#include <cstdio>

#include "race/lane_messages.h"
#include "race/race_arithmetic.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "track/track.h"

namespace {
constexpr int16_t LAST_LAP_NOTICE = 9;  // "Runde 9" during the last lap
}

void crossStartLine(int16_t lane, int32_t oldPosition, int32_t newPosition) {
  const Car& car = race.cars[lane];
  if (track.parts[car.partIndex].number != track.startPartNumber) return;
  const int32_t line = track.startLineOffset;
  if (!(oldPosition < line && line <= newPosition)) return;
  race.laps[lane] = static_cast<int16_t>(race.laps[lane] + 1);
  if (raceHooks().lapCounted != nullptr) raceHooks().lapCounted(lane);
  const int16_t laps = race.laps[lane];
  if (laps >= RACE_LAPS) {
    for (int other = 0; other < LANE_COUNT; ++other)
      if (race.computerDrives[other] != 0) race.cars[other].level = 0;
  }
  char text[32];
  // The seconds since the start are a 16-bit difference, as the original kept them.
  const int16_t seconds = static_cast<int16_t>(wrapSub32(race.lastSecond, race.raceStart));
  std::snprintf(text, sizeof text, "%d / %d", seconds, laps);
  showLaneMessage(text, laps <= RACE_LAPS ? LANE_TEXT_RESULT : LANE_TEXT_PLAIN, lane, laps == RACE_LAPS ? 1 : 0);
  if (laps == LAST_LAP_NOTICE) {
    std::snprintf(text, sizeof text, "Runde %d", LAST_LAP_NOTICE);
    showLaneMessage(text, LANE_TEXT_LAST_LAP, lane, 0);
  }
}

void measureFrameRate() {
  if (race.frameCount > 1) {
    race.framesPerSecond = static_cast<float>((race.frameCount + race.framesPerSecond * 7.0) / 8.0);
    // The third and the ninth change take one whole second's count as it is.
    if (race.secondCount == 3) race.framesPerSecond = race.frameCount;
    if (race.secondCount == 9) race.framesPerSecond = race.frameCount;
  }
}
