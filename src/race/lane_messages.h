// The texts of a race in the strip: each lane's messages and the key line.
#pragma once

#include <cstdint>

// The colour codes of lane messages. Codes from 2 up are colours of the
// 16-colour palette; the two below both draw in the display's highest colour.
constexpr int16_t LANE_TEXT_PLAIN = 0;      // seconds and laps after the tenth lap
constexpr int16_t LANE_TEXT_RESULT = 1;     // seconds and laps: kept as the lane's result
constexpr int16_t LANE_TEXT_GO = 10;        // light green: "FAHREN"
constexpr int16_t LANE_TEXT_LAST_LAP = 11;  // light cyan: "Runde 9"
constexpr int16_t LANE_TEXT_WAIT = 12;      // light red: "-Warten-"
constexpr int16_t LANE_TEXT_DEMO = 14;      // yellow: "Demo"

// Shows text in the lane's box; nothing at all in the menu. LANE_TEXT_RESULT
// keeps the text as the lane's result when a player drives it. endsRace
// nonzero ends the race.
void showLaneMessage(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace);
// The key line of a race; only while racing.
void showKeyLine(const char* keys0, const char* keys1);
