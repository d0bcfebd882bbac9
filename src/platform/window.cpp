// The SDL window that shows the framebuffer as a 4:3 picture and turns its
// key presses into DOS key codes. The picture is converted and scaled
// straight into the window's surface in memory, and only where the
// framebuffer changed since the last frame; the display is told only
// about those rectangles.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/changed_bands.h"
#include "platform/display_connection.h"
#include "platform/dos_keys.h"
#include "platform/gamepad.h"
#include "platform/held_keys.h"
#include "platform/last_text_wait.h"
#include "platform/pause.h"
#include "platform/picture_box.h"
#include "platform/pictures_folder.h"
#include "platform/sdl_library.h"
#include "platform/window.h"
#include "platform/window_bell.h"
#include "platform/window_border_text.h"
#include "platform/window_internal.h"
#include "platform/window_keys.h"
#include "platform/window_picture.h"
#include "platform/window_title.h"
#include "raster/graphics_state.h"
#include "raster/palette.h"
#include "raster/screen.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// Outside the race nobody calls presentFrame; a kbhit loop there still
// shows the screen this often.
constexpr Uint32 IDLE_PRESENT_MS = 100;
constexpr Uint32 KEY_WAIT_MS = 50;
// Pictures a second when the desktop does not tell its screen's.
constexpr double DEFAULT_DISPLAY_RATE = 60;
// SDL's event pump also looks for pads being plugged in, and an input
// method may answer a key over its own connection a little later: the pump
// runs at least this often, and after any event, every time for a while.
constexpr Uint64 PUMP_AT_LEAST_MS = 100;
constexpr Uint64 PUMP_AFTER_EVENT_MS = 1000;
// The window at its opening scale takes at most this many tenths of the
// display's usable width and height.
constexpr int USABLE_TENTHS = 9;
struct Window {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's own pixels, as last fetched
  // What the layout below was made for: the surface, and the framebuffer's
  // size and palette (the text screen and the graphics modes take turns in
  // one window).
  int surfaceW = 0;
  int surfaceH = 0;
  int framebufferW = 0;
  int framebufferH = 0;
  int paletteDriver = -1;
  bool videoInitialised = false;
  bool surfaceThroughGpu = false;  // the video driver has no surface of its own
  bool closedByUser = false;
  bool needsRedraw = true;  // the whole window, borders too (new, exposed, resized)
  bool repeating = false;   // the latest key-down was the key's auto-repeat
  Uint64 lastPresentMs = 0;
  Uint64 lastPumpMs = 0;   // the latest full round of SDL's event pump
  Uint64 lastEventMs = 0;  // the latest event it brought
  int pumpRounds = 0;
  // The pump's two spells; tests take them out to see only what the display brings.
  Uint64 pumpAtLeastMs = PUMP_AT_LEAST_MS;
  Uint64 pumpAfterEventMs = PUMP_AFTER_EVENT_MS;
  int scale = 0;
  double displayRate = 0;      // of the screen that shows the window; 0: not asked yet
  SDL_Rect picture{};          // where the framebuffer lands in the surface
  Uint32 colours[16] = {};     // the palette in the surface's pixel format
  std::vector<uint8_t> shown;  // the indices the window shows now
  // Nearest-pixel scaling: the framebuffer column (row) that each column
  // (row) of the picture shows, and for each framebuffer column (row), and
  // one past the last, the first picture column (row) that shows it or a
  // later one.
  std::vector<int> sourceColumn;
  std::vector<int> sourceRow;
  std::vector<int> firstColumn;
  std::vector<int> firstRow;
  std::vector<SDL_Rect> lastUpdate;  // what the latest present handed to the display
};

Window win;

// The display is gone: like a closed window the program ends, but at once
// and without one more word to the display (every call would only meet
// the broken connection again). What the player made, the report and the
// terminal are seen to by the program's end.
[[noreturn]] void displayLost() {
  watchDisplayInput(nullptr);
  win.window = nullptr;
  win.surface = nullptr;
  win.videoInitialised = false;
  keyQueueClose();  // no key can come any more: nothing waits for one
  endWithoutLibraryExit();
  std::fprintf(stderr, "\ntavo: the connection to the display was lost\n");
  programExit(EXIT_STATUS_DISPLAY_LOST);
}

// The system libraries behind SDL's video drivers write their own lines on
// the error stream while SDL tries them (Wayland without XDG_RUNTIME_DIR,
// once per try); the program's message says what failed, so they are kept
// away while the drivers are tried.
int initVideoQuietly() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = saved >= 0 ? open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
  if (null >= 0) dup2(null, STDERR_FILENO);
  const int rc = sdl.SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (null >= 0) {
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(null);
  }
  if (saved >= 0) close(saved);
  return rc;
}

bool initVideo(std::string& error) {
  if (win.videoInitialised) return true;
  if (!loadSdl(error)) return false;
  // The window's surface stays in memory and goes to the display as it is;
  // SDL would otherwise route it through a texture and OpenGL, which on a
  // machine without a GPU driver costs a whole core. Only a video driver
  // that has no such surface (Wayland's own, KMSDRM) gets it through SDL's
  // texture.
  sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, win.surfaceThroughGpu ? "1" : "0");
  if (initVideoQuietly() != 0) {
    error = sdl.SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a game
  // nobody can see is no screen, unless such a driver was asked for by name.
  const std::string driver = sdl.SDL_GetCurrentVideoDriver() != nullptr ? sdl.SDL_GetCurrentVideoDriver() : "";
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display";
    return false;
  }
  win.videoInitialised = true;
  if (driver == "x11") watchDisplayConnection(displayLost);
  return true;
}

// The 4:3 rectangle of the picture inside the surface (platform/picture_box.h).
SDL_Rect pictureRect(int outW, int outH) {
  const PictureBox box = pictureBox(outW, outH, gfx.screen.width);
  return {box.x, box.y, box.width, box.height};
}

// Output pixel i of n shows the source pixel under its centre.
void buildScaleMaps(int sourceSize, int outSize, std::vector<int>& source, std::vector<int>& first) {
  source.assign(static_cast<size_t>(std::max(outSize, 0)), 0);
  for (int i = 0; i < outSize; ++i)
    source[static_cast<size_t>(i)] = static_cast<int>((2LL * i + 1) * sourceSize / (2LL * outSize));
  first.assign(static_cast<size_t>(sourceSize) + 1, 0);
  int i = 0;
  for (int k = 0; k <= sourceSize; ++k) {
    while (i < outSize && source[static_cast<size_t>(i)] < k) ++i;
    first[static_cast<size_t>(k)] = i;
  }
}

// Fetches the window's surface; a new one (first use, resized, full screen)
// or a new framebuffer (another mode) gets a new layout and is drawn whole.
// False while there is none.
bool fetchSurface() {
  SDL_Surface* surface = sdl.SDL_GetWindowSurface(win.window);
  if (surface == nullptr) return false;
  const Framebuffer& fb = gfx.screen;
  if (surface != win.surface || surface->w != win.surfaceW || surface->h != win.surfaceH ||
      fb.width != win.framebufferW || fb.height != win.framebufferH || gfx.driver != win.paletteDriver) {
    win.surface = surface;
    win.surfaceW = surface->w;
    win.surfaceH = surface->h;
    win.framebufferW = fb.width;
    win.framebufferH = fb.height;
    win.paletteDriver = gfx.driver;
    win.picture = pictureRect(surface->w, surface->h);
    buildScaleMaps(fb.width, win.picture.w, win.sourceColumn, win.firstColumn);
    buildScaleMaps(fb.height, win.picture.h, win.sourceRow, win.firstRow);
    for (int i = 0; i < 16; ++i) {
      const Rgb c = paletteColour(gfx.driver, i);
      win.colours[i] = sdl.SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    win.shown.assign(fb.pixels.size(), 0);
    win.needsRedraw = true;
  }
  return true;
}

// Writes one pixel value of the surface's format, in the machine's order.
inline void storePixel(uint8_t* at, Uint32 value, int bytes) {
  switch (bytes) {
    case 4: std::memcpy(at, &value, 4); break;
    case 2: {
      const auto v = static_cast<Uint16>(value);
      std::memcpy(at, &v, 2);
      break;
    }
    case 1: *at = static_cast<uint8_t>(value); break;
    default:
      for (int b = 0; b < bytes; ++b)
        at[b] =
            static_cast<uint8_t>(SDL_BYTEORDER == SDL_LIL_ENDIAN ? value >> (8 * b) : value >> (8 * (bytes - 1 - b)));
      break;
  }
}

// Converts and scales the framebuffer pixels from (left, top) to (right,
// bottom) into the surface (locked), and returns the window rectangle they
// cover, empty when the picture is too small to show any of them.
SDL_Rect convertRect(int left, int top, int right, int bottom) {
  const Framebuffer& fb = gfx.screen;
  const int ox0 = win.firstColumn[static_cast<size_t>(left)];
  const int ox1 = win.firstColumn[static_cast<size_t>(right) + 1];
  const int oy0 = win.firstRow[static_cast<size_t>(top)];
  const int oy1 = win.firstRow[static_cast<size_t>(bottom) + 1];
  if (ox0 >= ox1 || oy0 >= oy1) return {0, 0, 0, 0};
  SDL_Surface* s = win.surface;
  const int bytes = s->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(s->pixels);
  const size_t rowBytes = static_cast<size_t>(ox1 - ox0) * bytes;
  for (int oy = oy0; oy < oy1; ++oy) {
    uint8_t* out =
        base + static_cast<size_t>(win.picture.y + oy) * s->pitch + static_cast<size_t>(win.picture.x + ox0) * bytes;
    const int sy = win.sourceRow[static_cast<size_t>(oy)];
    if (oy > oy0 && win.sourceRow[static_cast<size_t>(oy) - 1] == sy) {
      std::memcpy(out, out - s->pitch, rowBytes);  // a repeated row
      continue;
    }
    // Indices become colours here and only here.
    const uint8_t* src = &fb.pixels[static_cast<size_t>(sy) * fb.width];
    if (bytes == 4) {
      auto* px = reinterpret_cast<Uint32*>(out);
      for (int ox = ox0; ox < ox1; ++ox) *px++ = win.colours[src[win.sourceColumn[static_cast<size_t>(ox)]] & 15];
    } else {
      for (int ox = ox0; ox < ox1; ++ox, out += bytes)
        storePixel(out, win.colours[src[win.sourceColumn[static_cast<size_t>(ox)]] & 15], bytes);
    }
  }
  return {win.picture.x + ox0, win.picture.y + oy0, ox1 - ox0, oy1 - oy0};
}

// The whole window: black borders and the whole picture.
void drawWholeWindow() {
  const Framebuffer& fb = gfx.screen;
  sdl.SDL_FillRect(win.surface, nullptr, sdl.SDL_MapRGB(win.surface->format, 0, 0, 0));
  if (SDL_MUSTLOCK(win.surface) && sdl.SDL_LockSurface(win.surface) != 0) return;
  if (fb.width > 0 && fb.height > 0) convertRect(0, 0, fb.width - 1, fb.height - 1);
  if (SDL_MUSTLOCK(win.surface)) sdl.SDL_UnlockSurface(win.surface);
  const Uint32 grey = sdl.SDL_MapRGB(win.surface->format, BORDER_TEXT_GREY, BORDER_TEXT_GREY, BORDER_TEXT_GREY);
  for (const BorderRect& dot :
       borderTextDots(win.surface->w, win.surface->h, {win.picture.x, win.picture.y, win.picture.w, win.picture.h},
                      windowTitleText())) {
    SDL_Rect r{dot.x, dot.y, dot.w, dot.h};
    sdl.SDL_FillRect(win.surface, &r, grey);
  }
  win.shown = fb.pixels;
  win.needsRedraw = false;
  win.lastUpdate.assign(1, SDL_Rect{0, 0, win.surface->w, win.surface->h});
  sdl.SDL_UpdateWindowSurface(win.window);
  displayRequestsSent();
}

// Shows what changed since the last time: only those rectangles are
// converted and handed to the display; nothing changed, nothing is done.
void present() {
  win.lastPresentMs = sdl.SDL_GetTicks64();
  win.lastUpdate.clear();
  if (!fetchSurface()) return;
  const Framebuffer& fb = gfx.screen;
  const DirtyBox box = takeDirtyBoxOnScreen(fb);
  if (win.needsRedraw) {
    drawWholeWindow();
    return;
  }
  if (dirtyBoxEmpty(box)) return;
  Band bands[MAX_BANDS];
  const int count = changedBands(fb, box, win.shown, bands);
  if (count == 0) return;
  if (SDL_MUSTLOCK(win.surface) && sdl.SDL_LockSurface(win.surface) != 0) return;
  for (int i = 0; i < count; ++i) {
    const Band& b = bands[i];
    const SDL_Rect out = convertRect(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
    if (out.w > 0 && out.h > 0) win.lastUpdate.push_back(out);
  }
  if (SDL_MUSTLOCK(win.surface)) sdl.SDL_UnlockSurface(win.surface);
  if (win.lastUpdate.empty()) return;
  sdl.SDL_UpdateWindowSurfaceRects(win.window, win.lastUpdate.data(), static_cast<int>(win.lastUpdate.size()));
  displayRequestsSent();
}

void closeByUser() {
  if (win.closedByUser) return;
  win.closedByUser = true;
  // As if the player had left from the menu: the program goes its normal
  // way to the report, and nothing waits for keys that cannot come.
  keyQueueEndByClosing();
  sdl.SDL_HideWindow(win.window);
  displayRequestsSent();
}

// The character a letter key types, 0 for any other key.
int letterOf(SDL_Keycode sym) { return sym >= SDLK_a && sym <= SDLK_z ? 'a' + (sym - SDLK_a) : 0; }

// The wheel pages through what the text screen kept, three lines a notch;
// it did nothing on the original's screen, and it reaches no key wait.
void scrollTextScreen(const SDL_MouseWheelEvent& wheel) {
  if (textScreenWheel(wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y)) present();
}

void toggleFullScreen() {
  const bool full = (sdl.SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  sdl.SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  displayRequestsSent();
  win.needsRedraw = true;
}

// A frame in the menu, with nobody at the keys, would cost more in SDL's
// event pump than in everything else: when the display has sent nothing,
// no pad is plugged in and nothing has happened lately, the round is left
// out.
bool nothingToPump(Uint64 nowMs) {
  if (nowMs - win.lastPumpMs >= win.pumpAtLeastMs || nowMs - win.lastEventMs < win.pumpAfterEventMs) return false;
  if (gamepadsConnected() || sdl.SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
  return !displayMayHaveInput();
}

void pumpEvents() {
  if (win.window == nullptr) return;
  const Uint64 now = sdl.SDL_GetTicks64();
  if (nothingToPump(now)) return;
  win.lastPumpMs = now;
  ++win.pumpRounds;
  displayPumped();
  SDL_Event event;
  while (win.window != nullptr && sdl.SDL_PollEvent(&event)) {
    win.lastEventMs = now;
    windowHandleEvent(event);
  }
}

void showIfDue(bool force) {
  if (win.window == nullptr || win.closedByUser) return;
  if (force || win.needsRedraw || sdl.SDL_GetTicks64() - win.lastPresentMs >= IDLE_PRESENT_MS) present();
}

// The key source while the window is open: kbhit pumps the events (and
// shows the screen when the race has not lately), getch waits for them.
void windowKeyPoll(int mayWait) {
  if (win.window == nullptr) return;
  showIfDue(mayWait != 0);
  pumpEvents();
  gamepadsPoll(sdl.SDL_GetTicks64());
  heldKeysRepeat(sdl.SDL_GetTicks64());
  while (mayWait != 0 && keyQueueEmpty() && !win.closedByUser && win.window != nullptr && endSignal() == 0) {
    SDL_Event event;
    if (sdl.SDL_WaitEventTimeout(&event, KEY_WAIT_MS) != 0) windowHandleEvent(event);
    pumpEvents();
    if (win.needsRedraw) showIfDue(true);
  }
}

// The frame waits while the player has paused; the window is still redrawn
// and can be closed, which ends the pause.
void waitWhilePaused() {
  while (pauseRunning() && win.window != nullptr && !win.closedByUser && endSignal() == 0) {
    SDL_Event event;
    if (sdl.SDL_WaitEventTimeout(&event, KEY_WAIT_MS) != 0) windowHandleEvent(event);
    pumpEvents();
    if (win.needsRedraw) showIfDue(true);
  }
  if (pauseRunning()) {
    pauseEnd();
    setWindowTitleNote("");
  }
}

int automaticScale() {
  SDL_Rect usable{0, 0, 0, 0};
  if (sdl.SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1;
  const int fbw = gfx.screen.width;
  int scale = 1;
  // Leave room for the window's frame and the desktop's bars.
  auto fits = [](int size, int room) { return size <= room * USABLE_TENTHS / 10; };
  while (fits(fbw * (scale + 1), usable.w) && fits(fbw * (scale + 1) * 3 / 4, usable.h)) ++scale;
  return scale;
}

}  // namespace

void screenSetScale(int scale) { win.scale = std::max(0, scale); }

bool windowAvailable() {
  std::string error;
  return initVideo(error);
}

namespace {

bool createWindow(std::string& error) {
  const int fbw = gfx.screen.width;
  const int scale = win.scale > 0 ? win.scale : automaticScale();
  win.surface = nullptr;
  win.window =
      sdl.SDL_CreateWindow(windowTitleText().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fbw * scale,
                           fbw * scale * 3 / 4, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (win.window == nullptr) {
    error = std::string("no window: ") + sdl.SDL_GetError();
    return false;
  }
  sdl.SDL_SetWindowMinimumSize(win.window, 320, 240);
  if (!fetchSurface()) {
    error = std::string("no window surface: ") + sdl.SDL_GetError();
    sdl.SDL_DestroyWindow(win.window);
    win.window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

bool windowOpen(std::string& error) {
  if (!initVideo(error)) return false;
  win.closedByUser = false;
  win.needsRedraw = true;
  win.displayRate = 0;
  win.repeating = false;  // no key is held in a new window
  heldKeysForget();
  if (!createWindow(error)) {
    if (win.surfaceThroughGpu) return false;
    // Once more with the surface that SDL keeps in a texture.
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    win.videoInitialised = false;
    win.surfaceThroughGpu = true;
    if (!initVideo(error) || !createWindow(error)) return false;
  }
  sdl.SDL_ShowWindow(win.window);
  sdl.SDL_StartTextInput();
  setKeySource(windowKeyPoll);
  present();
  // After the first picture: the player sees the window sooner, and the
  // pads and the bell are not wanted before it.
  gamepadsOpen();
  windowBellOpen();
  watchDisplayInput(win.window);
  return true;
}

void windowShowPicture() { showIfDue(true); }

// The frame waits here while the player has paused.
void windowTakeEvents() {
  pumpEvents();
  waitWhilePaused();
}

double windowDisplayRate() {
  if (win.window == nullptr) return 0;
  if (win.displayRate <= 0) {
    // Asked once per window: what the desktop says, else the common 60 Hz.
    SDL_DisplayMode mode{};
    const int display = sdl.SDL_GetWindowDisplayIndex(win.window);
    win.displayRate = display >= 0 && sdl.SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                          ? mode.refresh_rate
                          : DEFAULT_DISPLAY_RATE;
  }
  return win.displayRate;
}

void windowClose() {
  if (win.window == nullptr) return;
  windowBellClose();
  setKeySource(nullptr);  // back to the terminal
  sdl.SDL_StopTextInput();
  watchDisplayInput(nullptr);
  sdl.SDL_DestroyWindow(win.window);  // with its surface
  win.window = nullptr;
  win.surface = nullptr;
  gamepadsClose();
  if (win.videoInitialised) sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
  win.videoInitialised = false;
}

void windowShowTitle(const std::string& utf8) {
  if (win.window == nullptr) return;
  sdl.SDL_SetWindowTitle(win.window, utf8.c_str());
  displayRequestsSent();
  windowTitleChanged();
}

void windowHandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closeByUser(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeByUser();
      // Keys let go elsewhere send no key-up here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldKeysForget();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        win.needsRedraw = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      // A held key is one press: neither its repeats nor the text they type
      // reach the program.
      win.repeating = event.key.repeat != 0;
      if (win.repeating) break;
      if ((key.mod & (KMOD_CTRL | KMOD_ALT)) == 0) heldKeyDown(letterOf(key.sym));
      // F12 and Alt+Enter belong to the window, never to the program.
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        toggleFullScreen();
        break;
      }
      if (key.sym == SDLK_F12) {
        saveWindowPicture();
        break;
      }
      // Pause did nothing in the program: it pauses it (Space would be
      // handier, but the track builder types blanks in its names).
      if (key.sym == SDLK_PAUSE) {
        pauseToggle();
        break;
      }
      keyQueuePushDos(dosKeyForKeyDown(key.sym, key.mod));
      break;
    }
    case SDL_KEYUP:
      win.repeating = false;
      heldKeyUp(letterOf(event.key.keysym.sym));
      break;
    case SDL_MOUSEWHEEL: scrollTextScreen(event.wheel); break;
    case SDL_TEXTINPUT:
      if (win.repeating) break;
      for (int code : dosCodesForText(event.text.text)) keyQueuePush(code);
      break;
    default: gamepadHandleEvent(event); break;
  }
}

bool windowReadPixels(std::vector<uint32_t>& argb, int& width, int& height, SDL_Rect& picture) {
  if (win.window == nullptr) return false;
  present();
  if (win.surface == nullptr) return false;
  width = win.surface->w;
  height = win.surface->h;
  picture = win.picture;
  argb.assign(static_cast<size_t>(width) * height, 0);
  if (SDL_MUSTLOCK(win.surface) && sdl.SDL_LockSurface(win.surface) != 0) return false;
  const int rc = sdl.SDL_ConvertPixels(width, height, win.surface->format->format, win.surface->pixels,
                                       win.surface->pitch, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
  if (SDL_MUSTLOCK(win.surface)) sdl.SDL_UnlockSurface(win.surface);
  return rc == 0;
}

const std::vector<SDL_Rect>& windowLastUpdate() { return win.lastUpdate; }

bool windowClosedByUser() { return win.closedByUser; }

int windowPumpRounds() { return win.pumpRounds; }

void windowSetPumpSpells(uint64_t atLeastMs, uint64_t afterEventMs) {
  win.pumpAtLeastMs = atLeastMs;
  win.pumpAfterEventMs = afterEventMs;
}

void windowResetPumpSpells() { windowSetPumpSpells(PUMP_AT_LEAST_MS, PUMP_AFTER_EVENT_MS); }

void windowTitleChanged() {
  // The borders show the title: drawn again whole at the next present.
  if (win.surface != nullptr && (win.picture.x > 0 || win.picture.y > 0)) win.needsRedraw = true;
}

SDL_Window* windowHandle() { return win.window; }
