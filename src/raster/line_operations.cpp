// The line operations of the graphics door, through the one line walk
// (drawLinePixels in line.cpp) with the current colour and write mode.
#include "raster/graphics_state.h"

void line(int x1, int y1, int x2, int y2) { drawLinePixels(x1, y1, x2, y2, gfx.colour, gfx.writeMode); }

void rectangle(int left, int top, int right, int bottom) {
  // Four separate lines, as the interface defines it: in XOR mode each corner
  // is drawn twice and returns to the background.
  line(left, top, right, top);
  line(right, top, right, bottom);
  line(right, bottom, left, bottom);
  line(left, bottom, left, top);
}
