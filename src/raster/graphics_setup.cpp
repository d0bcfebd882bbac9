// Opening and closing graphics, result codes, the mode's sizes and the
// drawing settings.
#include <algorithm>
#include <string>

#include "raster/glide_lines.h"
#include "raster/graphics_modes.h"
#include "raster/graphics_state.h"
#include "raster/presenter.h"
#include "support/console.h"
#include "support/program_exit.h"

namespace {

struct GraphicsSetup {
  // The reason of the latest failure to open a screen, shown by grapherrormsg.
  std::string openFailure;
  std::string errorText;  // the latest message of grapherrormsg
  bool cleanupRegistered = false;
};

GraphicsSetup setup;

void resetSettings() {
  gfx.viewport = {0, 0, gfx.screen.width - 1, gfx.screen.height - 1, true};
  gfx.colour = gfx.screen.maxColour;
  gfx.writeMode = WRITE_COPY;
  gfx.thickness = THICKNESS_NORMAL;
  gfx.fillPattern = FILL_SOLID;
  gfx.fillColour = gfx.screen.maxColour;
  gfx.justifyHorizontal = JUSTIFY_LEFT;
  gfx.justifyVertical = JUSTIFY_TOP;
  gfx.arc = {};
}

void fail(int* driver, int code) {
  gfx.result = code;
  if (driver != nullptr) *driver = code;
}

void closeAtExit() { closegraph(); }

}  // namespace

int registerbgidriver(int driver) {
  if (!knownGraphicsDriver(driver)) {
    gfx.result = GRAPH_INVALID_DRIVER;
    return GRAPH_INVALID_DRIVER;
  }
  return driver;
}

void detectgraph(int* driver, int* mode) {
  // Whatever the machine, the one adapter found is VGA in its highest mode,
  // as long as a screen can be opened at all.
  const bool found = presenterAvailable();
  if (driver != nullptr) *driver = found ? DRIVER_VGA : GRAPH_NOT_DETECTED;
  if (mode != nullptr) *mode = found ? MODE_VGA_640x480 : 0;
  if (!found) gfx.result = GRAPH_NOT_DETECTED;
}

void initgraph(int* driver, int* mode, const char* path) {
  (void)path;  // the drivers are built in
  if (gfx.open) closegraph();
  int d = driver != nullptr ? *driver : DRIVER_DETECT;
  int m = mode != nullptr ? *mode : 0;
  if (d == DRIVER_DETECT) {
    detectgraph(&d, &m);
    if (d < 0) {
      setup.openFailure = "no screen found (no display, and not headless)";
      fail(driver, GRAPH_NOT_DETECTED);
      return;
    }
  }
  if (!knownGraphicsDriver(d)) {
    fail(driver, GRAPH_INVALID_DRIVER);
    return;
  }
  const GraphicsMode* found = findGraphicsMode(d, m);
  if (found == nullptr) {
    fail(driver, d == DRIVER_IBM8514 ? GRAPH_NOT_DETECTED : GRAPH_INVALID_MODE);
    if (d == DRIVER_IBM8514) setup.openFailure = "no IBM 8514 adapter here";
    return;
  }

  gfx.driver = d;
  gfx.mode = m;
  gfx.screen.width = found->width;
  gfx.screen.height = found->height;
  gfx.screen.maxColour = found->colours - 1;
  gfx.screen.pixels.assign(static_cast<size_t>(found->width) * found->height, 0);
  markAllDirty();
  gfx.xAspect = found->xAspect;
  gfx.yAspect = found->yAspect;
  gfx.open = true;
  resetSettings();
  glideForget();
  if (!presenterOpen(setup.openFailure)) {
    gfx.open = false;
    fail(driver, GRAPH_NOT_DETECTED);
    return;
  }
  if (!setup.cleanupRegistered) {
    // A failure that ends the program in graphics mode still closes the window.
    registerCleanup(EXIT_CLOSE_DISPLAY, closeAtExit);
    setup.cleanupRegistered = true;
  }
  if (driver != nullptr) *driver = d;
  if (mode != nullptr) *mode = m;
  gfx.result = GRAPH_OK;
}

int graphresult() {
  // Reading the code resets it, as the interface does.
  const int code = gfx.result;
  gfx.result = GRAPH_OK;
  return code;
}

const char* grapherrormsg(int code) {
  switch (code) {
    case GRAPH_OK: return "No error";
    case GRAPH_NOT_OPEN: return "Graphics not open";
    case GRAPH_NOT_DETECTED:
      setup.errorText = "Cannot open a graphics screen";
      if (!setup.openFailure.empty()) setup.errorText += ": " + setup.openFailure;
      return setup.errorText.c_str();
    case GRAPH_INVALID_DRIVER: return "Unknown graphics driver";
    case GRAPH_INVALID_MODE: return "Graphics mode not offered by this driver";
    case GRAPH_ERROR: return "Graphics error (value out of range)";
    default: return "Unknown graphics error";
  }
}

void closegraph() {
  if (!gfx.open) return;
  // Closed first: a text screen that the presenter shows again takes over
  // the framebuffer only once no graphics mode holds it. Otherwise the
  // pixels stay readable (tests, pictures) until graphics open again.
  glideForget();
  gfx.open = false;
  presenterClose();
}

void cleardevice() {
  if (!gfx.open) return;
  // The whole screen, not only the viewport; the viewport itself stays.
  glideForget();
  std::fill(gfx.screen.pixels.begin(), gfx.screen.pixels.end(), 0);
  markAllDirty();
}

void getaspectratio(int* xAspect, int* yAspect) {
  if (xAspect != nullptr) *xAspect = gfx.xAspect;
  if (yAspect != nullptr) *yAspect = gfx.yAspect;
}

void setaspectratio(int xAspect, int yAspect) {
  if (xAspect <= 0 || yAspect <= 0) {
    gfx.result = GRAPH_ERROR;
    return;
  }
  gfx.xAspect = xAspect;
  gfx.yAspect = yAspect;
}

int getmaxcolor() { return gfx.screen.maxColour; }
int getmaxx() { return gfx.screen.width - 1; }
int getmaxy() { return gfx.screen.height - 1; }

void setcolor(int colour) { gfx.colour = colour & gfx.screen.maxColour; }
int getcolor() { return gfx.colour; }

void setwritemode(int mode) { gfx.writeMode = mode == WRITE_XOR ? WRITE_XOR : WRITE_COPY; }

void setlinestyle(int, unsigned, int thickness) {
  // Only solid lines are drawn (the program asks for no other style), so
  // only the thickness counts.
  gfx.thickness = thickness == THICKNESS_THICK ? THICKNESS_THICK : THICKNESS_NORMAL;
}

void setfillstyle(int pattern, int colour) {
  // Every pattern but the empty one fills solid.
  gfx.fillPattern = pattern == FILL_EMPTY ? FILL_EMPTY : FILL_SOLID;
  gfx.fillColour = colour & gfx.screen.maxColour;
}

void setviewport(int left, int top, int right, int bottom, int clip) {
  if (left < 0 || top < 0 || right >= gfx.screen.width || bottom >= gfx.screen.height || left > right || top > bottom) {
    gfx.result = GRAPH_ERROR;
    return;
  }
  gfx.viewport = {left, top, right, bottom, clip != 0};
}

void presentFrame() {
  if (!gfx.open) return;
  glideFrameEnded();
  presenterShow();
}
