// The door through which the car drawing names its lines: each car is one
// XOR line that the race draws once a frame. The rasteriser keeps each
// car's line of the latest two race frames (raster/glide_lines.cpp), so that
// a display faster than the race can show the car at poses in between,
// composed for its own picture only; the framebuffer stays the race's.
#pragma once

#include <cstdint>

// slot: 0 for lane 0's car, 1 for lane 1's.
// The car's line has just been drawn, from (x1, y1) to (x2, y2) relative to
// the viewport, with the viewport, colour, write mode and thickness set now.
void glideCarDrawn(int16_t slot, int x1, int y1, int x2, int y2);
// The car's line has just been drawn again over itself: it is gone.
void glideCarErased(int16_t slot);
// The car's next line does not follow from its last one (the car was put
// back to the start): nothing is shown in between the two.
void glideCarPlaced(int16_t slot);
