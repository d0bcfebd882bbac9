// The line walk of the frame floor, taking the place of raster/line.cpp in
// the program it is linked into (drawLinePixels is that file's only symbol,
// so the linker never takes it from the library).
// Each pixel of a line is written straight into the framebuffer with a
// division for its minor coordinate and only the screen's bounds checked:
// no clip, no dirty box, no other rule. It draws what the rasteriser draws
// wherever a line stays inside the viewport, as the cars' lines do.
#include <cstdint>

#include "raster/graphics_state.h"

void drawLinePixels(int x1, int y1, int x2, int y2, int colour, int writeMode) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int adx = dx < 0 ? -dx : dx;
  const int ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const int major = xMajor ? adx : ady;
  const int minor = xMajor ? ady : adx;
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int twiceMajor = major == 0 ? 1 : 2 * major;
  const int across = gfx.thickness == THICKNESS_THICK ? 1 : 0;
  const auto width = static_cast<unsigned>(gfx.screen.width);
  const auto height = static_cast<unsigned>(gfx.screen.height);
  const auto index = static_cast<uint8_t>(colour & gfx.screen.maxColour);
  const int left = gfx.viewport.left;
  const int top = gfx.viewport.top;
  uint8_t* pixels = gfx.screen.pixels.data();
  for (int i = 0; i <= major; ++i) {
    const int a = (xMajor ? x1 : y1) + majorStep * i;
    const int b = (xMajor ? y1 : x1) + minorStep * ((2 * i * minor + major) / twiceMajor);
    for (int offset = -across; offset <= across; ++offset) {
      const auto x = static_cast<unsigned>(left + (xMajor ? a : b + offset));
      const auto y = static_cast<unsigned>(top + (xMajor ? b + offset : a));
      if (x >= width || y >= height) continue;
      uint8_t& p = pixels[y * width + x];
      p = writeMode == WRITE_XOR ? p ^ index : index;
    }
  }
}
