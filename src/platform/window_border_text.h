// The borders around the 4:3 picture (full screen on a wide monitor, a
// window of another shape) hold nothing of the original screen. Full
// screen hides the title bar, and with it the winner of the last race and
// the record to beat, so the borders show the window's title instead.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

// The title broken into lines of at most columns characters (code page
// 437): each part of it between " - " on a line of its own, long parts
// broken between words, a word longer than a line cut.
std::vector<std::string> borderTextLines(const std::string& utf8, int columns);

// Draws the title in the larger border of surface around picture, in the
// 8 x 8 font, scaled with the picture; nothing where no border can hold
// a line of ten characters. The surface must not be locked.
void drawBorderText(SDL_Surface* surface, const SDL_Rect& picture, const std::string& utf8);
