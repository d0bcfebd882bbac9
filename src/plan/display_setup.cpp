#include "plan/display_setup.h"

#include "plan/graphics.h"
#include "support/ascii.h"
#include "support/console.h"
#include "support/program_exit.h"

char adapterLetterFromArgs(int argc, const char* const* argv) {
  if (argc != 2 || argv[1] == nullptr) return 0;
  return argv[1][0];
}

namespace {

void registerDrivers() {
  // EGA/VGA first, then CGA, Hercules and IBM 8514, the order the layer expects them in.
  const int drivers[] = {DRIVER_VGA, DRIVER_CGA, DRIVER_HERCULES, DRIVER_IBM8514};
  for (int driver : drivers) {
    if (registerbgidriver(driver) < 0) {
      conPrintf("\nGrafiktreiber-Fehler");
      programExit(EXIT_STATUS_FAILURE);
    }
  }
}

// The mode the program opens for a driver; any other driver is left to the
// layer's own detection when graphics are opened.
void fixMode(int* driver, int* mode) {
  switch (*driver) {
    case DRIVER_CGA: *mode = MODE_CGA_640x200; break;
    case DRIVER_HERCULES: *mode = MODE_HERCULES_720x348; break;
    case DRIVER_VGA: *mode = MODE_VGA_640x480; break;
    default:
      *driver = DRIVER_DETECT;
      *mode = 0;
      break;
  }
}

}  // namespace

void setupGraphics(char adapterLetter) {
  registerDrivers();

  int driver = DRIVER_DETECT;
  int mode = 0;
  detectgraph(&driver, &mode);
  switch (upperAscii(adapterLetter)) {
    case 'C': driver = DRIVER_CGA; break;
    case 'H': driver = DRIVER_HERCULES; break;
    case 'V': driver = DRIVER_VGA; break;
    default: break;
  }
  fixMode(&driver, &mode);
  displayInfo.driver = static_cast<int16_t>(driver);
  displayInfo.mode = static_cast<int16_t>(mode);

  initgraph(&driver, &mode, "");
  const int result = graphresult();
  if (result != GRAPH_OK) {
    conPrintf(" Graphics System Error: %s\n", grapherrormsg(result));
    programExit(EXIT_STATUS_FAILURE);
  }

  // The Hercules ratio the layer reports does not match the plan map; this
  // one makes the curves' vertical radius follow the plan's vertical scale.
  int xAspect = 0;
  int yAspect = 0;
  getaspectratio(&xAspect, &yAspect);
  if (xAspect == 7500) setaspectratio(6444, 10000);

  displayInfo.colourCount = static_cast<int16_t>(getmaxcolor() + 1);
  // The layer's sizes are 16-bit values, widened with their sign.
  displayInfo.maxX = static_cast<int16_t>(getmaxx());
  displayInfo.maxY = static_cast<int16_t>(getmaxy());
  displayInfo.monoRule = displayInfo.colourCount != 16;
}

int16_t useColour(int16_t c) {
  int16_t colour = c;
  if (displayInfo.monoRule) colour = (c & 7) != 0 ? static_cast<int16_t>(displayInfo.colourCount - 1) : 0;
  setcolor(colour);
  return colour;
}
