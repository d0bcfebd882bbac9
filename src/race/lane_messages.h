// The texts of a race in the strip: each lane's messages and the key line.
#pragma once

#include <cstdint>

// Shows text in the lane's box; nothing at all in the menu. Colour code 1
// keeps the text as the lane's result when a player drives it; codes below 2
// draw in the display's highest colour. endsRace nonzero ends the race.
void showLaneMessage(const char* text, int16_t colourCode, int16_t lane, int16_t endsRace);
// The key line of a race; only while racing.
void showKeyLine(const char* keys0, const char* keys1);
