// Which parts of the framebuffer differ from what a display shows: the
// window and the page hand only those rectangles on, and nothing when
// nothing changed.
#pragma once

#include <cstdint>
#include <vector>

#include "raster/graphics_state.h"

// A rectangle of framebuffer pixels (x, y its top left corner).
struct Band {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// After many scattered changes the last band grows over the rest.
constexpr int MAX_BANDS = 16;

// The rectangles of the box (within the framebuffer) whose pixels differ
// from shown: one per band of changed rows, as wide as the changes in the
// band. Copies them into shown (the framebuffer's size) and returns how many
// there are (0 when nothing changed).
int changedBands(const Framebuffer& fb, const DirtyBox& box, std::vector<uint8_t>& shown, Band* bands);

// The box written since the last call, clipped to the framebuffer (empty
// when nothing was written).
DirtyBox takeDirtyBoxOnScreen(const Framebuffer& fb);
