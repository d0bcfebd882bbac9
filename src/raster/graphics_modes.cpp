#include "raster/graphics_modes.h"

#include "plan/graphics.h"

namespace {

// x aspects with y aspect 10000: 640 x 480 is square (10000); 640 x 350 is
// 0.72917 (7292); 640 x 200 is 5 / 12 = 0.41667, rounded up to 4167 so that
// radius * 4167 / 10000 gives the truncated radius * 5 / 12 exactly for every
// radius on the screen.
constexpr GraphicsMode MODES[] = {
    {DRIVER_VGA, MODE_VGA_640x480, VGA_640x480_WIDTH, VGA_640x480_HEIGHT, 16, 10000, 10000},
    {DRIVER_EGA, 1, 640, 350, 16, 7292, 10000},
    {DRIVER_CGA, MODE_CGA_640x200, CGA_640x200_WIDTH, CGA_640x200_HEIGHT, 2, 4167, 10000},
    {DRIVER_HERCULES, MODE_HERCULES_720x348, HERCULES_720x348_WIDTH, HERCULES_720x348_HEIGHT, 2, 7500, 10000},
};

}  // namespace

const GraphicsMode* findGraphicsMode(int driver, int mode) {
  for (const GraphicsMode& m : MODES)
    if (m.driver == driver && m.mode == mode) return &m;
  return nullptr;
}

bool knownGraphicsDriver(int driver) {
  return driver == DRIVER_VGA || driver == DRIVER_EGA || driver == DRIVER_CGA || driver == DRIVER_HERCULES ||
         driver == DRIVER_IBM8514;
}
