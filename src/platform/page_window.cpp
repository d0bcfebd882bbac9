// The page's canvas behind the presenter door: the framebuffer's indices
// become RGBA here, only in the rectangles that changed since the last
// frame, and the glue puts only those rectangles on the canvas (from one
// picture it keeps over this memory), which the page scales to 4:3 with
// sharp pixels. Nothing changed, nothing is drawn.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/changed_bands.h"
#include "platform/page_glue.h"
#include "platform/pause.h"
#include "platform/picture_box.h"
#include "platform/window.h"
#include "platform/window_title.h"
#include "raster/graphics_state.h"
#include "raster/palette.h"
#include "raster/screen.h"

namespace {

struct Canvas {
  bool open = false;
  // What the canvas and colours were made for: the text screen and the
  // graphics modes take turns on one canvas.
  int width = 0;
  int height = 0;
  int paletteDriver = -1;
  uint32_t rgba[16] = {};      // the palette as the canvas's bytes R, G, B, A
  std::vector<uint8_t> shown;  // the indices on the canvas now
  // Their colours, the whole picture the glue puts from. Never cleared:
  // a new size converts every pixel before anything of it is put.
  std::unique_ptr<uint32_t[]> pixels;
  size_t pixelsKept = 0;           // how many pixels fit
  std::string title = "tavo";      // the page's title as shown
  std::string gameTitle = "tavo";  // what the game said, after the page's own note
};

Canvas canvas;

// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(int, jsCanPresent, (), { return Module.page.canPresent() ? 1 : 0; });
// graphics: 1 for a graphics mode, 0 for the text screen (where Space types
// a blank instead of pausing).
EM_JS(void, jsOpen, (int width, int height, int graphics), { Module.page.open(width, height, graphics !== 0); });
EM_JS(int, jsPaused, (), { return Module.page.paused() ? 1 : 0; });
// Sleeps until the page's pause ends (the page shown again, the pause key).
EM_ASYNC_JS(void, jsWaitForResume, (), { await Module.page.resumed(); });
// The glue keeps one picture over the pixels (made again only when the
// memory grows or the size changes) and puts the rectangle from it.
EM_JS(void, jsPresent, (const uint32_t* rgba, int width, int height, int x, int y, int w, int h),
      { Module.page.present(HEAPU8.buffer, rgba, width, height, x, y, w, h); });
EM_JS(void, jsClose, (), { Module.page.close(); });
EM_JS(void, jsTitle, (const char* utf8), { Module.page.title(UTF8ToString(utf8)); });
EM_JS(void, jsDownload, (const char* path, const char* name), {
  const bytes = FS.readFile(UTF8ToString(path));
  Module.page.download(UTF8ToString(name), bytes);
});
// clang-format on

void takeColours() {
  for (int i = 0; i < 16; ++i) {
    const Rgb c = paletteColour(gfx.driver, i);
    // Little-endian memory: the lowest byte is the canvas's first (red).
    canvas.rgba[i] = 0xFF000000u | (uint32_t{c.b} << 16) | (uint32_t{c.g} << 8) | c.r;
  }
  canvas.paletteDriver = gfx.driver;
}

// Converts the rectangle's indices into the picture's colours.
void convert(const Framebuffer& fb, const Band& b) {
  for (int y = b.y; y < b.y + b.h; ++y) {
    const size_t row = static_cast<size_t>(y) * fb.width;
    for (size_t i = row + b.x; i < row + b.x + b.w; ++i) canvas.pixels[i] = canvas.rgba[fb.pixels[i] & 15];
  }
}

void putBand(const Framebuffer& fb, const Band& b) {
  convert(fb, b);
  jsPresent(canvas.pixels.get(), fb.width, fb.height, b.x, b.y, b.w, b.h);
}

void draw(bool force) {
  const Framebuffer& fb = gfx.screen;
  const DirtyBox box = takeDirtyBoxOnScreen(fb);
  if (fb.width <= 0 || fb.height <= 0) return;
  if (gfx.driver != canvas.paletteDriver) {
    takeColours();
    force = true;
  }
  if (fb.width != canvas.width || fb.height != canvas.height) {
    jsOpen(fb.width, fb.height, gfx.open ? 1 : 0);
    canvas.width = fb.width;
    canvas.height = fb.height;
    force = true;
  }
  if (force) {
    canvas.shown = fb.pixels;
    if (canvas.pixelsKept < fb.pixels.size()) {
      canvas.pixels.reset(new uint32_t[fb.pixels.size()]);
      canvas.pixelsKept = fb.pixels.size();
    }
    putBand(fb, Band{0, 0, fb.width, fb.height});
    return;
  }
  if (dirtyBoxEmpty(box)) return;
  Band bands[MAX_BANDS];
  const int count = changedBands(fb, box, canvas.shown, bands);
  for (int i = 0; i < count; ++i) putBand(fb, bands[i]);
}

}  // namespace

// The page sizes the canvas itself; there is no window to scale.
void screenSetScale(int) {}

bool windowAvailable() { return jsCanPresent() != 0; }

bool windowOpen(std::string& error) {
  if (jsCanPresent() == 0) {
    error = "no canvas in this page";
    return false;
  }
  canvas.open = true;
  canvas.width = canvas.height = 0;
  canvas.paletteDriver = -1;
  draw(true);
  return true;
}

void windowShowPicture() {
  if (canvas.open) draw(false);
}

// The page's keys come through the console's own wait. The frame waits
// here while the page stands paused; the clock stands still meanwhile.
void windowTakeEvents() {
  if (!canvas.open || jsPaused() == 0) return;
  pauseBegin();
  while (jsPaused() != 0) jsWaitForResume();
  pauseEnd();
}

// The pacer's sleep gives the browser its turns; the canvas is drawn at the
// beat of a common screen.
double windowDisplayRate() { return canvas.open ? 60 : 0; }

void windowClose() {
  if (!canvas.open) return;
  canvas.open = false;
  canvas.shown.clear();
  canvas.width = canvas.height = 0;
  jsClose();
}

void pageSavePicture() {
  std::string error;
  const std::string path = screenSaveNumberedPicture("/tmp", error);
  if (path.empty()) {
    std::fprintf(stderr, "tavo: cannot make a picture: %s\n", error.c_str());
    setWindowTitleNote("Bild nicht gespeichert: " + error);
    return;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  // The file stays, so that the next picture takes the next number.
  jsDownload(path.c_str(), name.c_str());
  setWindowTitleNote("Bild heruntergeladen: " + name);
}

// The page's title takes the window's (the winner of the last race).
void setWindowTitle(const std::string& utf8) {
  canvas.gameTitle = canvas.title = utf8.empty() ? "tavo" : utf8;
  jsTitle(canvas.title.c_str());
}

void setWindowTitleNote(const std::string& utf8) {
  canvas.title = utf8.empty() ? canvas.gameTitle : utf8 + " - " + canvas.gameTitle;
  jsTitle(canvas.title.c_str());
}

const std::string& windowTitleText() { return canvas.title; }

// The page lays its canvas out by the window's rule, asked from here, so
// that the rule has one home (platform/picture_box.h).
extern "C" EMSCRIPTEN_KEEPALIVE int tavoPictureWidth(int outW, int outH, int modeWidth) {
  return pictureBox(outW, outH, modeWidth).width;
}

extern "C" EMSCRIPTEN_KEEPALIVE int tavoPictureHeight(int outW, int outH, int modeWidth) {
  return pictureBox(outW, outH, modeWidth).height;
}

extern "C" EMSCRIPTEN_KEEPALIVE int tavoPictureSmooth(int outW, int outH, int modeWidth, int modeHeight) {
  return pictureBoxSmooth(pictureBox(outW, outH, modeWidth), modeWidth, modeHeight) ? 1 : 0;
}
