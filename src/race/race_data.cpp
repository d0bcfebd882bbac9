#include "race/race_data.h"

namespace {

RaceData initialRaceData() {
  RaceData data{};
  data.state = Menu;
  // A pending change at program start: the first frame draws the menu and
  // resets the cars.
  data.stateChanged = 1;
  data.framesPerSecond = 60.0f;
  data.secondCount = 1;
  return data;
}

}  // namespace

RaceData race = initialRaceData();

void resetRaceData() { race = initialRaceData(); }
