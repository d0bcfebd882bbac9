/*
 * Passes each lane message to the hook, the kept result and the lane's box in turn, and puts the
 * key line in the status line.
 */
#include "race/lane_messages.h"

#include <cstring>

#include "plan/display_info.h"
#include "plan/text_strip.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "race/race_state.h"

void showLaneMessage(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace) {
  if (race.state == Menu) return;
  if (raceHooks().laneMessageShown != nullptr) raceHooks().laneMessageShown(text, colourCode, lane, endsRace);
  if (colourCode == LANE_TEXT_RESULT && race.computerDrives[lane] == 0) {
    std::strncpy(race.laneResult[lane], text, LANE_RESULT_LENGTH);
    // strncpy adds no terminator when text has 10 or more characters.
    race.laneResult[lane][LANE_RESULT_LENGTH] = 0;
  }
  const int16_t colour = colourCode > LANE_TEXT_RESULT ? colourCode : static_cast<int16_t>(displayInfo.colourCount - 1);
  drawLaneBox(text, lane, colour);
  // Last, because endRace clears computerDrives, which the result test above reads.
  if (endsRace != 0) endRace();
}

void showKeyLine(const char* keys0, const char* keys1) {
  // resetCars calls this in the menu and demonstration too, where the status line holds the menu
  // line.
  if (race.state != Racing) return;
  char text[STRIP_TEXT_SIZE];
  formatKeyLine(text, keys0, keys1, race.computerDrives[0], race.computerDrives[1]);
  drawStatusLine(text);
}
