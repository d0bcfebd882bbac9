// The SDL window that shows the framebuffer as a 4:3 picture and turns its
// key presses into DOS key codes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/window_bell.h"
#include "platform/window_internal.h"
#include "platform/window_keys.h"
#include "raster/palette.h"
#include "raster/presenter.h"
#include "raster/screen.h"
#include "support/key_input.h"

namespace {

// Outside the race nobody calls presentFrame; a kbhit loop there still
// shows the screen this often.
constexpr Uint32 IDLE_PRESENT_MS = 100;
constexpr Uint32 KEY_WAIT_MS = 50;
constexpr int CLOSE_ESC_PRESSES = 3;  // enough to leave a race, the menu and the program

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool videoInitialised = false;
  bool closedByUser = false;
  bool needsRedraw = true;
  Uint64 lastPresentMs = 0;
  int scale = 0;
  uint32_t argb[16] = {};
  // What the texture and colours were made for: the text screen and the
  // graphics modes take turns in one window.
  int textureWidth = 0;
  int textureHeight = 0;
  int paletteDriver = -1;
};

Window win;

bool initVideo(std::string& error) {
  if (win.videoInitialised) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing; a game
  // nobody can see is no screen, unless such a driver was asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display";
    return false;
  }
  win.videoInitialised = true;
  return true;
}

// The 4:3 rectangle of the picture inside an output of w x h pixels: as
// large as fits, snapped down to a whole multiple of the mode's width when
// that loses little, so that columns stay even.
SDL_Rect pictureRect(int outW, int outH) {
  int w = outW;
  int h = outW * 3 / 4;
  if (h > outH) {
    h = outH;
    w = outH * 4 / 3;
  }
  const int fbw = gfx.screen.width;
  if (fbw > 0 && w >= fbw) {
    const int snapped = w / fbw * fbw;
    if (snapped * 10 >= w * 9) {
      w = snapped;
      h = snapped * 3 / 4;
    }
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void takeColours() {
  for (int i = 0; i < 16; ++i) {
    const Rgb c = paletteColour(gfx.driver, i);
    win.argb[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }
  win.paletteDriver = gfx.driver;
}

// A texture of the framebuffer's size; false when none can be made.
bool makeTexture(std::string& error) {
  const Framebuffer& fb = gfx.screen;
  if (win.texture != nullptr) SDL_DestroyTexture(win.texture);
  win.texture =
      SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fb.width, fb.height);
  if (win.texture == nullptr) {
    error = std::string("no texture: ") + SDL_GetError();
    win.textureWidth = win.textureHeight = 0;
    return false;
  }
  win.textureWidth = fb.width;
  win.textureHeight = fb.height;
  return true;
}

void renderFrame() {
  const Framebuffer& fb = gfx.screen;
  if (gfx.driver != win.paletteDriver) takeColours();
  if (fb.width != win.textureWidth || fb.height != win.textureHeight) {
    std::string error;
    if (!makeTexture(error)) return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(win.texture, nullptr, &pixels, &pitch) == 0) {
    // Indices become colours here and only here.
    for (int y = 0; y < fb.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
      const uint8_t* src = &fb.pixels[static_cast<size_t>(y) * fb.width];
      for (int x = 0; x < fb.width; ++x) row[x] = win.argb[src[x] & 15];
    }
    SDL_UnlockTexture(win.texture);
  }
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(win.renderer, &outW, &outH);
  SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
  SDL_RenderClear(win.renderer);  // the borders around the picture
  const SDL_Rect dest = pictureRect(outW, outH);
  SDL_RenderCopy(win.renderer, win.texture, nullptr, &dest);
}

void present() {
  renderFrame();
  SDL_RenderPresent(win.renderer);
  win.lastPresentMs = SDL_GetTicks64();
  win.needsRedraw = false;
}

void closeByUser() {
  if (win.closedByUser) return;
  win.closedByUser = true;
  // As if the player had left from the menu: the program goes its normal
  // way to the report, and nothing waits for keys that cannot come.
  for (int i = 0; i < CLOSE_ESC_PRESSES; ++i) keyQueuePush(27);
  keyQueueClose();
  SDL_HideWindow(win.window);
}

void savePicture() {
  std::string error;
  const std::string path = screenSaveNumberedPicture(".", error);
  if (path.empty())
    std::fprintf(stderr, "\ntavo: cannot save a picture in the working directory: %s\n", error.c_str());
  else
    std::fprintf(stderr, "\ntavo: picture saved as %s\n", path.c_str());
}

void toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(win.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  win.needsRedraw = true;
}

void pumpEvents() {
  SDL_Event event;
  while (win.window != nullptr && SDL_PollEvent(&event)) windowHandleEvent(event);
}

void showIfDue(bool force) {
  if (win.window == nullptr || win.closedByUser) return;
  if (force || win.needsRedraw || SDL_GetTicks64() - win.lastPresentMs >= IDLE_PRESENT_MS) present();
}

// The key source while the window is open: kbhit pumps the events (and
// shows the screen when the race has not lately), getch waits for them.
void windowKeyPoll(int mayWait) {
  if (win.window == nullptr) return;
  showIfDue(mayWait != 0);
  pumpEvents();
  while (mayWait != 0 && keyQueueEmpty() && !win.closedByUser && win.window != nullptr) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, KEY_WAIT_MS) != 0) windowHandleEvent(event);
    pumpEvents();
    if (win.needsRedraw) showIfDue(true);
  }
}

int automaticScale() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return 1;
  const int fbw = gfx.screen.width;
  int scale = 1;
  // Leave room for the window's frame and the desktop's bars.
  while (fbw * (scale + 1) <= usable.w * 9 / 10 && fbw * (scale + 1) * 3 / 4 <= usable.h * 9 / 10) ++scale;
  return scale;
}

}  // namespace

void screenSetScale(int scale) { win.scale = std::max(0, scale); }

bool windowAvailable() {
  std::string error;
  return initVideo(error);
}

bool windowOpen(std::string& error) {
  if (!initVideo(error)) return false;
  const int fbw = gfx.screen.width;
  takeColours();
  win.closedByUser = false;
  win.needsRedraw = true;
  const int scale = win.scale > 0 ? win.scale : automaticScale();
  win.window =
      SDL_CreateWindow("tavo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fbw * scale, fbw * scale * 3 / 4,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (win.window == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(win.window, 320, 240);

  win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED);
  if (win.renderer == nullptr) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  if (win.renderer == nullptr) {
    error = std::string("no renderer: ") + SDL_GetError();
    SDL_DestroyWindow(win.window);
    win.window = nullptr;
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
  if (!makeTexture(error)) {
    SDL_DestroyRenderer(win.renderer);
    SDL_DestroyWindow(win.window);
    win.renderer = nullptr;
    win.window = nullptr;
    return false;
  }
  SDL_ShowWindow(win.window);
  SDL_StartTextInput();
  setKeySource(windowKeyPoll);
  windowBellOpen();
  present();
  return true;
}

void windowShow() {
  showIfDue(true);
  pumpEvents();
}

void windowClose() {
  if (win.window == nullptr) return;
  windowBellClose();
  setKeySource(nullptr);  // back to the terminal
  SDL_StopTextInput();
  SDL_DestroyTexture(win.texture);
  SDL_DestroyRenderer(win.renderer);
  SDL_DestroyWindow(win.window);
  win.textureWidth = win.textureHeight = 0;
  win.texture = nullptr;
  win.renderer = nullptr;
  win.window = nullptr;
  if (win.videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  win.videoInitialised = false;
}

void windowHandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closeByUser(); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeByUser();
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        win.needsRedraw = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) toggleFullScreen();
        break;
      }
      if (key.sym == SDLK_F12 && event.key.repeat == 0) savePicture();
      const DosKey dos = dosKeyForKeyDown(key.sym, key.mod);
      if (dos.code < 0) break;
      if (dos.extended)
        keyQueuePushExtended(dos.code);
      else
        keyQueuePush(dos.code);
      break;
    }
    case SDL_TEXTINPUT:
      for (int code : dosCodesForText(event.text.text)) keyQueuePush(code);
      break;
    default: break;
  }
}

bool windowReadPixels(std::vector<uint32_t>& argb, int& width, int& height, SDL_Rect& picture) {
  if (win.renderer == nullptr) return false;
  renderFrame();
  SDL_GetRendererOutputSize(win.renderer, &width, &height);
  picture = pictureRect(width, height);
  argb.assign(static_cast<size_t>(width) * height, 0);
  const int rc = SDL_RenderReadPixels(win.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4);
  SDL_RenderPresent(win.renderer);
  return rc == 0;
}

bool windowClosedByUser() { return win.closedByUser; }

SDL_Window* windowHandle() { return win.window; }
