// The borders around the 4:3 picture (full screen on a wide monitor, a
// window of another shape) hold nothing of the original screen. Full
// screen hides the title bar, and with it the winner of the last race and
// the record to beat, so the borders show the window's title instead.
// Both windows (SDL's and Win32's) draw these dots; nothing of either here.
#pragma once

#include <string>
#include <vector>

// The title broken into lines of at most columns characters (code page
// 437): each part of it between " - " on a line of its own, long parts
// broken between words, a word longer than a line cut.
std::vector<std::string> borderTextLines(const std::string& utf8, int columns);

// A rectangle of the window, in its pixels.
struct BorderRect {
  int x, y, w, h;
};

// The colour of the title's dots: the text screen's light grey.
constexpr unsigned char BORDER_TEXT_GREY = 170;

// The squares to fill with BORDER_TEXT_GREY to show the title in the
// larger border of a width x height window around picture, in the 8 x 8
// font scaled with the picture; none where no border can hold a line of
// ten characters.
std::vector<BorderRect> borderTextDots(int width, int height, const BorderRect& picture, const std::string& utf8);
