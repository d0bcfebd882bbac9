// Opening the graphics mode and the colour rule of the drawing.
#pragma once

#include <cstdint>

#include "plan/display_info.h"

// The adapter letter of the command line: the first character of the only
// argument when there is exactly one (argv[0] is the program), else 0.
char adapterLetterFromArgs(int argc, const char* const* argv);

// Registers the drivers, picks the adapter (detected, or forced by the letter
// C, H or V in either case), opens graphics and fills displayInfo. Ends the
// program with status 1 when graphics cannot be opened.
void setupGraphics(char adapterLetter);

// Sets the drawing colour for colour number c, folded to the foreground or
// black in a two-colour mode, and returns the colour set.
int16_t useColour(int16_t c);
