// The front end's choices and the pictures; the presenter that shows the
// framebuffer either nowhere (headless) or in the window.
#include "raster/screen.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "raster/glide_lines.h"
#include "raster/graphics_state.h"
#include "raster/palette.h"
#include "raster/png_picture.h"
#include "raster/presenter.h"
#include "raster/text_screen.h"
#include "support/replacing_file.h"
#include "support/system_compat.h"

namespace {

struct ScreenSettings {
  bool headless = false;
  const PresenterWindow* window = nullptr;  // the platform's; nullptr: none
  bool windowShown = false;                 // the window, not the headless screen, is open
  std::string screenshotPath;
  long framesPresented = 0;
  bool glideBetweenFrames = false;  // the race frames are followed by pictures in between
};

ScreenSettings settings;

// The picture's indices: as they are, or with rows repeated to the 4:3
// shape (640 x 200 becomes 640 x 480, 720 x 348 becomes 720 x 540).
std::vector<uint8_t> pictureIndices(PictureShape shape, int& height) {
  const Framebuffer& fb = gfx.screen;
  height = fb.height;
  if (shape == PictureShape::Pixels) return fb.pixels;
  height = fb.width * 3 / 4;
  std::vector<uint8_t> out(static_cast<size_t>(fb.width) * height);
  for (int y = 0; y < height; ++y) {
    const int from = y * fb.height / height;
    std::memcpy(&out[static_cast<size_t>(y) * fb.width], &fb.pixels[static_cast<size_t>(from) * fb.width],
                static_cast<size_t>(fb.width));
  }
  return out;
}

bool writePicture(std::FILE* file, PictureShape shape, std::string& error) {
  const Framebuffer& fb = gfx.screen;
  if (fb.width <= 0 || fb.height <= 0) {
    error = "graphics have never been opened";
    return false;
  }
  int height = 0;
  const std::vector<uint8_t> indices = pictureIndices(shape, height);
  const int colours = fb.maxColour + 1;
  Rgb palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = paletteColour(gfx.driver, i);
  return writePalettePng(file, indices.data(), fb.width, height, palette, colours, error);
}

}  // namespace

void screenUseHeadless(bool headless) { settings.headless = headless; }
bool screenIsHeadless() { return settings.headless; }

void screenSetScreenshotPath(const char* path) { settings.screenshotPath = path != nullptr ? path : ""; }

bool screenWriteScreenshot() {
  if (settings.screenshotPath.empty()) return true;
  std::string error;
  if (screenSavePicture(settings.screenshotPath.c_str(), PictureShape::Pixels, error)) return true;
  std::fprintf(stderr, "tavo: cannot write the screenshot %s: %s\n", settings.screenshotPath.c_str(), error.c_str());
  return false;
}

namespace {

// Written to a temporary file and renamed over the path only when whole, so
// that a failed picture leaves an earlier one as it was; a device or FIFO
// that the path names is written in place and never removed.
bool savePicture(const char* path, bool noReplace, PictureShape shape, std::string& error) {
  ReplacingFile file;
  if (!replacingFileOpen(file, path, noReplace)) {
    error = std::strerror(file.error);
    return false;
  }
  if (!writePicture(file.file, shape, error)) {
    replacingFileAbandon(file);
    return false;
  }
  if (!replacingFileCommit(file)) {
    error = std::strerror(file.error);
    return false;
  }
  return true;
}

}  // namespace

bool screenSavePicture(const char* path, PictureShape shape, std::string& error) {
  if (path == nullptr || *path == '\0') {
    error = "no file name";
    return false;
  }
  return savePicture(path, false, shape, error);
}

std::string screenSaveNumberedPicture(const char* directory, std::string& error) {
  const std::string dir = directory != nullptr && *directory != '\0' ? directory : ".";
  for (int n = 1; n <= 9999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "tavo-%04d.png", n);
    const std::string path = dir + "/" + name;
    // A file that exists, or appears meanwhile, is never replaced.
    struct stat existing;
    if (lstat(path.c_str(), &existing) == 0) continue;
    if (!savePicture(path.c_str(), true, PictureShape::FourByThree, error)) return "";
    return path;
  }
  error = "all picture numbers up to 9999 are taken";
  return "";
}

int screenWidth() { return gfx.screen.width; }
int screenHeight() { return gfx.screen.height; }

int screenPixel(int x, int y) {
  const Framebuffer& fb = gfx.screen;
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return -1;
  return fb.pixels[static_cast<size_t>(y) * fb.width + x];
}

long screenFramesPresented() { return settings.framesPresented; }

void installPresenterWindow(const PresenterWindow* window) { settings.window = window; }

bool presenterAvailable() { return settings.headless || (settings.window != nullptr && settings.window->available()); }

bool presenterOpen(std::string& error) {
  // The text screen's window carries the graphics too: the window takes the
  // new mode's size and colours at its next picture.
  if (settings.windowShown && textScreenPresented()) return true;
  settings.windowShown = false;
  if (settings.headless) return true;
  if (settings.window == nullptr) {
    error = "no window system";
    return false;
  }
  if (!settings.window->open(error)) return false;
  settings.windowShown = true;
  return true;
}

void presenterShow() {
  ++settings.framesPresented;
  if (!settings.windowShown) return;
  // Gliding, the next picture between the frames shows this frame's
  // changes, with the cars where the frame before left them.
  if (!(settings.glideBetweenFrames && gfx.open && glideHasMotion())) {
    settings.window->showPicture();
    if (gfx.open) glideTellShown();
  }
  settings.window->takeEvents();
}

void presenterGlideBetweenFrames(bool on) { settings.glideBetweenFrames = on; }

double presenterDisplayRate() { return settings.windowShown && gfx.open ? settings.window->displayRate() : 0; }

bool presenterShowBetween(double fraction) {
  if (!settings.windowShown || !gfx.open || !glideHasMotion()) return false;
  glideCompose(fraction);
  settings.window->showPicture();
  glideTellShown();
  glideUndo();
  return true;
}

void presenterClose() {
  if (textScreenPresented()) {
    // Graphics closed: back to the text screen in the same window.
    textScreenShow();
    return;
  }
  if (settings.windowShown) settings.window->close();
  settings.windowShown = false;
}
