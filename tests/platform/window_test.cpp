// The window: what it shows and what its keys deliver. Runs on SDL's
// offscreen-like dummy driver everywhere, and on the real X server as well
// when one is there (DISPLAY set, e.g. under Xvfb).
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <thread>

#include "graphics_fixture.h"
#include "own_x_server.h"
#include "plan/car_glide.h"
#include "platform/frame_pacer.h"
#include "platform/held_keys.h"
#include "platform/pause.h"
#include "platform/window.h"
#include "platform/window_bell.h"
#include "platform/window_internal.h"
#include "platform/window_title.h"
#include "program_run.h"
#include "raster/font8x8.h"
#include "raster/glide_lines.h"
#include "raster/palette.h"
#include "raster/presenter.h"
#include "raster/screen.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/key_input.h"

// The session bus library keeps its shared connection until the process
// ends (SDL opens it for input methods on X11); that is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

namespace fs = std::filesystem;

struct WindowCase {
  const char* name;
  const char* videoDriver;
};
void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

// An X server started for the tests resets when its last client leaves,
// and drops a connection that arrives during the reset: a test that closes
// its window and opens the next one would then find no display now and then.
// One connection of the test's own, held to the end, keeps the server up
// (tried a few times: the previous test's exit may just have reset it).
void keepTheXServerUp() {
  static bool held = false;
  if (held) return;
  held = true;
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (xlib == nullptr) return;
  using OpenDisplay = void* (*)(const char*);
  const auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(xlib, "XOpenDisplay"));
  for (int attempt = 0; openDisplay != nullptr && attempt < 50; ++attempt) {
    if (openDisplay(nullptr) != nullptr) return;
    usleep(20000);
  }
}

class WindowShows : public ::testing::TestWithParam<WindowCase> {
 protected:
  void SetUp() override {
    const char* driver = GetParam().videoDriver;
    if (std::string(driver) == "x11" && std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY";
#if defined(__SANITIZE_ADDRESS__)
    // Xlib's input method code leaves blocks behind in libraries that SDL
    // unloads again, where the leak checker cannot tell whose they are.
    if (std::string(driver) == "x11") GTEST_SKIP() << "not under the address sanitizer";
#endif
    if (std::string(driver) == "x11") keepTheXServerUp();
    setenv("SDL_VIDEODRIVER", driver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a sound device that exists everywhere
    keyQueueReset();
    screenUseHeadless(false);
    screenSetScale(1);
  }
  void TearDown() override {
    closegraph();
    screenUseHeadless(true);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    windowResetPumpSpells();
    setWindowTitle("");
    keyQueueReset();
  }
  bool open(int driver, int mode) {
    int d = driver;
    int m = mode;
    initgraph(&d, &m, "");
    return graphresult() == GRAPH_OK;
  }
  // Blocks of every colour, big enough that scaling cannot blur their middles.
  void drawBlocks() {
    const int w = getmaxx() + 1;
    const int h = getmaxy() + 1;
    for (int i = 0; i < 16; ++i) {
      setfillstyle(FILL_SOLID, i & getmaxcolor());
      bar(i % 4 * w / 4, i / 4 * h / 4, (i % 4 + 1) * w / 4 - 1, (i / 4 + 1) * h / 4 - 1);
    }
  }
  // The colour the window shows in the middle of the framebuffer pixel (x, y).
  uint32_t shownAt(const std::vector<uint32_t>& argb, int outW, const SDL_Rect& pic, int x, int y) {
    const int ox = pic.x + (2 * x + 1) * pic.w / (2 * screenWidth());
    const int oy = pic.y + (2 * y + 1) * pic.h / (2 * screenHeight());
    return argb[static_cast<size_t>(oy) * outW + ox] & 0xFFFFFF;
  }
};

uint32_t rgbOf(int driver, int index) {
  const Rgb c = paletteColour(driver, index);
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

TEST_P(WindowShows, TheFramebufferAsA4To3PictureInEveryMode) {
  for (const ModeCase& mode : PROGRAM_MODES) {
    SCOPED_TRACE(mode.name);
    ASSERT_TRUE(open(mode.driver, mode.mode)) << grapherrormsg(GRAPH_NOT_DETECTED) << SDL_GetError();
    drawBlocks();
    presentFrame();
    std::vector<uint32_t> argb;
    int outW = 0;
    int outH = 0;
    SDL_Rect pic{};
    ASSERT_TRUE(windowReadPixels(argb, outW, outH, pic));
    EXPECT_NEAR(pic.w * 3.0 / 4.0, pic.h, 1.0);
    EXPECT_GE(pic.w, mode.width);
    for (int i = 0; i < 16; ++i) {
      const int x = i % 4 * mode.width / 4 + mode.width / 8;
      const int y = i / 4 * mode.height / 4 + mode.height / 8;
      EXPECT_EQ(shownAt(argb, outW, pic, x, y), rgbOf(mode.driver, screenPixel(x, y))) << "block " << i;
    }
    closegraph();
  }
}

TEST_P(WindowShows, OneWindowCarriesTheTextScreenAndEveryGraphicsMode) {
  textScreenReset();
  textScreenWriteText("Welche Bahn (1-9) ? ");
  std::string error;
  ASSERT_TRUE(textScreenOpenPresenter(error)) << error;
  SDL_Window* const window = windowHandle();
  ASSERT_NE(window, nullptr);
  std::vector<uint32_t> argb;
  int outW = 0;
  int outH = 0;
  SDL_Rect pic{};
  // The text screen's cursor cell (row 0, column 20): its underline is light grey.
  auto cursorShown = [&] {
    EXPECT_TRUE(windowReadPixels(argb, outW, outH, pic));
    EXPECT_EQ(screenHeight(), TEXT_MODE_HEIGHT);
    EXPECT_NEAR(pic.w * 3.0 / 4.0, pic.h, 1.0);
    EXPECT_EQ(shownAt(argb, outW, pic, 20 * 8 + 4, 15), rgbOf(DRIVER_VGA, TEXT_FOREGROUND));
    EXPECT_EQ(shownAt(argb, outW, pic, 20 * 8 + 4, 8), rgbOf(DRIVER_VGA, TEXT_BACKGROUND));
  };
  cursorShown();
  for (const ModeCase& mode : PROGRAM_MODES) {
    SCOPED_TRACE(mode.name);
    ASSERT_TRUE(open(mode.driver, mode.mode)) << grapherrormsg(GRAPH_NOT_DETECTED);
    EXPECT_EQ(windowHandle(), window) << "the window was opened again";
    drawBlocks();
    presentFrame();
    ASSERT_TRUE(windowReadPixels(argb, outW, outH, pic));
    for (int i = 0; i < 16; ++i) {
      const int x = i % 4 * mode.width / 4 + mode.width / 8;
      const int y = i / 4 * mode.height / 4 + mode.height / 8;
      EXPECT_EQ(shownAt(argb, outW, pic, x, y), rgbOf(mode.driver, screenPixel(x, y))) << "block " << i;
    }
    closegraph();
    EXPECT_EQ(windowHandle(), window) << "closing graphics closed the window";
    cursorShown();
  }
  textScreenClosePresenter();
  EXPECT_EQ(windowHandle(), nullptr);
}

TEST_P(WindowShows, HerculesIsAmberAndCgaWhiteOnBlack) {
  EXPECT_EQ(rgbOf(DRIVER_HERCULES, 1), 0xFFB000u);
  EXPECT_EQ(rgbOf(DRIVER_HERCULES, 0), 0u);
  EXPECT_EQ(rgbOf(DRIVER_CGA, 1), 0xFFFFFFu);
  EXPECT_EQ(rgbOf(DRIVER_CGA, 0), 0u);
  EXPECT_EQ(rgbOf(DRIVER_VGA, 2), 0x00AA00u);
}

// Resizes the window as the player would, presents a frame and reads the
// window back; false when the window system kept another size.
bool resizedTo(int w, int h, std::vector<uint32_t>& argb, int& outW, int& outH, SDL_Rect& pic) {
  SDL_SetWindowSize(windowHandle(), w, h);
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  windowHandleEvent(resized);
  presentFrame();
  return windowReadPixels(argb, outW, outH, pic) && outW == w && outH == h;
}

TEST_P(WindowShows, AResizedWindowKeepsTheShapeWithBlackBorders) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  setfillstyle(FILL_SOLID, 15);
  bar(0, 0, 639, 479);
  std::vector<uint32_t> argb;
  int outW = 0;
  int outH = 0;
  SDL_Rect pic{};
  if (!resizedTo(1000, 500, argb, outW, outH, pic)) GTEST_SKIP() << "the window system kept the size";
  // The largest 4:3 picture (666 x 500), snapped to the whole multiple of
  // the width that keeps columns even (640 x 480), centred.
  EXPECT_EQ(pic.w, 640);
  EXPECT_EQ(pic.h, 480);
  EXPECT_EQ(pic.x, 180);
  EXPECT_EQ(pic.y, 10);
  EXPECT_EQ(argb[static_cast<size_t>(250) * outW + 10] & 0xFFFFFF, 0u);          // border left
  EXPECT_EQ(argb[static_cast<size_t>(250) * outW + 990] & 0xFFFFFF, 0u);         // border right
  EXPECT_EQ(argb[static_cast<size_t>(250) * outW + 500] & 0xFFFFFF, 0xFFFFFFu);  // picture
}

// Full screen hides the title bar: the borders beside the picture show
// the title, where nothing of the original screen is drawn.
TEST_P(WindowShows, TheBordersShowTheTitle) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  setfillstyle(FILL_SOLID, 15);
  bar(0, 0, 639, 479);
  setWindowTitle("Wer - Sieger: links");
  std::vector<uint32_t> argb;
  int outW = 0;
  int outH = 0;
  SDL_Rect pic{};
  if (!resizedTo(1000, 500, argb, outW, outH, pic)) GTEST_SKIP() << "the window system kept the size";
  ASSERT_EQ(pic.x, 180);
  // "Wer" on the first line, 8 pixels in from the border's corner; the
  // second part on the next line, 10 pixels lower.
  const auto at = [&](int x, int y) { return argb[static_cast<size_t>(y) * outW + x] & 0xFFFFFF; };
  const Glyph& w = glyphFor('W');
  const Glyph& s = glyphFor('S');
  for (int gy = 0; gy < FONT_HEIGHT; ++gy) {
    for (int gx = 0; gx < FONT_WIDTH; ++gx) {
      const uint32_t ink = 0xAAAAAAu;
      EXPECT_EQ(at(8 + gx, pic.y + 8 + gy), (w.rows[gy] & (0x80 >> gx)) != 0 ? ink : 0u) << gx << "," << gy;
      EXPECT_EQ(at(8 + gx, pic.y + 18 + gy), (s.rows[gy] & (0x80 >> gx)) != 0 ? ink : 0u) << gx << "," << gy;
    }
  }
  EXPECT_EQ(at(500, 250), 0xFFFFFFu) << "the picture stays as it is";
  // A new title replaces the old one at the next present.
  setWindowTitle("tavo");
  presentFrame();
  ASSERT_TRUE(windowReadPixels(argb, outW, outH, pic));
  for (int gy = 0; gy < FONT_HEIGHT; ++gy)
    for (int gx = 0; gx < FONT_WIDTH; ++gx) EXPECT_EQ(at(8 + gx, pic.y + 18 + gy), 0u) << gx << "," << gy;
}

void expose() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  windowHandleEvent(e);
}

// A real window system exposes a new window some time after it appears,
// and each exposure draws the whole window: frames until none comes.
void settle() {
  for (int quiet = 0, i = 0; quiet < 5 && i < 200; ++i) {
    presentFrame();
    quiet = windowLastUpdate().empty() ? quiet + 1 : 0;
    SDL_Delay(5);
  }
}

std::vector<SDL_Rect> presentAndTakeUpdate() {
  presentFrame();
  return windowLastUpdate();
}

// At scale 1 window and picture are the framebuffer's 640 x 480: "" once the
// window has that size and has settled, else the size the window system chose.
std::string unscaledAndSettled() {
  std::vector<uint32_t> argb;
  int outW = 0;
  int outH = 0;
  SDL_Rect pic{};
  if (!windowReadPixels(argb, outW, outH, pic)) {
    ADD_FAILURE() << "the window's pixels cannot be read";
    return "no pixels";
  }
  if (outW != 640 || outH != 480) return "the window system chose " + std::to_string(outW) + "x" + std::to_string(outH);
  settle();
  return "";
}

bool sameRects(const std::vector<SDL_Rect>& a, const std::vector<SDL_Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w || a[i].h != b[i].h) return false;
  return true;
}

TEST_P(WindowShows, OnlyWhatChangedGoesToTheDisplayAndNothingWhenNothingChanged) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  const std::string why = unscaledAndSettled();
  if (!why.empty()) GTEST_SKIP() << why;
  EXPECT_TRUE(presentAndTakeUpdate().empty());
  setfillstyle(FILL_SOLID, 4);
  bar(10, 20, 29, 39);
  EXPECT_TRUE(sameRects(presentAndTakeUpdate(), {{10, 20, 20, 20}}));
  EXPECT_TRUE(presentAndTakeUpdate().empty());
  // Written but unchanged: a car erased and drawn again at the same place.
  setwritemode(WRITE_XOR);
  line(100, 100, 300, 140);
  line(100, 100, 300, 140);
  bar(10, 20, 29, 39);  // the same colour again
  EXPECT_TRUE(presentAndTakeUpdate().empty());
  // Two cars on separate rows: a rectangle each, not the box around both.
  setwritemode(WRITE_COPY);
  setcolor(14);
  line(50, 300, 60, 305);
  line(500, 400, 520, 402);
  EXPECT_TRUE(sameRects(presentAndTakeUpdate(), {{50, 300, 11, 6}, {500, 400, 21, 3}}));
  expose();
  EXPECT_TRUE(sameRects(presentAndTakeUpdate(), {{0, 0, 640, 480}}));
}

// The box of what was written can be far wider than what changed (a car
// erased and drawn again beside the counter that ticked): the update holds
// the changed columns exactly, wherever they begin and however many.
TEST_P(WindowShows, TheUpdateHoldsExactlyTheChangedColumns) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  const std::string why = unscaledAndSettled();
  if (!why.empty()) GTEST_SKIP() << why;
  int y = 10;
  for (int start = 0; start < 18; ++start) {
    for (const int width : {1, 2, 7, 8, 9, 15, 16, 17, 40}) {
      const int left = 200 + start;
      setwritemode(WRITE_XOR);
      setcolor(3);
      line(0, y, 639, y);  // written twice: the whole row in the box, unchanged
      line(0, y, 639, y);
      setfillstyle(FILL_SOLID, 1 + (y % 14));
      bar(left, y, left + width - 1, y);
      EXPECT_TRUE(sameRects(presentAndTakeUpdate(), {{left, y, width, 1}})) << "from " << left << ", " << width;
      y += 2;
    }
  }
}

// More bands of changed rows than the update holds: the first fifteen a
// rectangle each, the last one grown over all the rest, as wide as they are.
TEST_P(WindowShows, ManyScatteredChangesShareTheLastRectangle) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  const std::string why = unscaledAndSettled();
  if (!why.empty()) GTEST_SKIP() << why;
  setfillstyle(FILL_SOLID, 4);
  std::vector<SDL_Rect> want;
  for (int i = 0; i < 20; ++i) {
    const int x = i % 2 == 0 ? 300 - i * 5 : 300 + i * 5;  // to the left and to the right
    const int y = 10 + i * 3;                              // unchanged rows between: a band each
    bar(x, y, x + 4, y);
    if (i < 15) want.push_back({x, y, 5, 1});
  }
  want.push_back({210, 55, 190, 13});  // rows 55 to 67, columns 210 to 399
  EXPECT_TRUE(sameRects(presentAndTakeUpdate(), want));
}

TEST_P(WindowShows, FramesOfChangesShowWhatTheWholePictureShows) {
  struct Size {
    int w, h;
  };
  // Whole multiples and not, wider and taller than 4:3.
  const Size sizes[] = {{640, 480}, {1000, 500}, {900, 700}, {333, 400}};
  for (const ModeCase& mode : PROGRAM_MODES) {
    for (const Size& size : sizes) {
      SCOPED_TRACE(std::string(mode.name) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
      ASSERT_TRUE(open(mode.driver, mode.mode));
      SDL_SetWindowSize(windowHandle(), size.w, size.h);
      SDL_Event resized{};
      resized.type = SDL_WINDOWEVENT;
      resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      windowHandleEvent(resized);
      drawBlocks();
      presentFrame();
      // Changes of every kind, each shown as a frame of its own.
      setcolor(getmaxcolor());
      for (int i = 0; i < 12; ++i) {
        setwritemode(i % 2 == 0 ? WRITE_XOR : WRITE_COPY);
        setlinestyle(LINE_SOLID, 0, i % 3 == 0 ? THICKNESS_THICK : THICKNESS_NORMAL);
        line(i * 37 % mode.width, i * 23 % mode.height, (i * 91 + 40) % mode.width, (i * 53 + 17) % mode.height);
        setfillstyle(FILL_SOLID, (i * 5) & getmaxcolor());
        bar(i * 41 % mode.width, i * 29 % mode.height, i * 41 % mode.width + 3 + i, i * 29 % mode.height + 2);
        presentFrame();
      }
      std::vector<uint32_t> changed;
      std::vector<uint32_t> whole;
      int outW = 0;
      int outH = 0;
      SDL_Rect pic{};
      ASSERT_TRUE(windowReadPixels(changed, outW, outH, pic));
      expose();
      ASSERT_TRUE(windowReadPixels(whole, outW, outH, pic));
      ASSERT_EQ(changed.size(), whole.size());
      size_t differing = 0;
      for (size_t i = 0; i < whole.size(); ++i) differing += changed[i] != whole[i];
      EXPECT_EQ(differing, 0u);
      closegraph();
    }
  }
}

// repeat: the key-down the system sends again while the key is held.
void sendKey(SDL_Keycode sym, uint16_t mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  windowHandleEvent(e);
}

void sendText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
  windowHandleEvent(e);
}

std::vector<int> drainKeys() {
  std::vector<int> codes;
  while (!keyQueueEmpty()) codes.push_back(getch());
  return codes;
}

TEST_P(WindowShows, KeysReachTheQueueAsADosKeyboardGivesThem) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  sendText("w");
  sendKey(SDLK_w);  // the key event of a character adds nothing
  sendKey(SDLK_LSHIFT);
  sendText("P");
  sendText("\xC3\xBC");
  sendKey(SDLK_ESCAPE);
  sendKey(SDLK_LEFT);
  sendKey(SDLK_F1);
  sendKey(SDLK_RETURN);
  EXPECT_EQ(drainKeys(), (std::vector<int>{'w', 'P', 0x81, 27, 0, 75, 0, 59, 13}));
  sendKey(SDLK_RETURN, KMOD_LALT);  // full screen, not a key
  EXPECT_TRUE(keyQueueEmpty());
}

// A held key's repeat, with its text when it has one.
void sendRepeat(SDL_Keycode sym, const char* text) {
  sendKey(sym, 0, true);
  if (text != nullptr) sendText(text);
}

void sendKeyUp(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYUP;
  e.key.keysym.sym = sym;
  windowHandleEvent(e);
}

TEST_P(WindowShows, AHeldKeyIsOnePress) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  // Holding Q: one key-down with its text, then the system's repeats.
  sendKey(SDLK_q);
  sendText("q");
  for (int i = 0; i < 5; ++i) sendRepeat(SDLK_q, "q");
  sendKeyUp(SDLK_q);
  // Keys without text repeat as key-downs only.
  sendKey(SDLK_ESCAPE);
  sendRepeat(SDLK_ESCAPE, nullptr);
  sendRepeat(SDLK_ESCAPE, nullptr);
  sendKeyUp(SDLK_ESCAPE);
  // The next press counts again, and a held F12 saves no second picture.
  sendKey(SDLK_w);
  sendText("w");
  testing::internal::CaptureStderr();
  sendRepeat(SDLK_F12, nullptr);
  const std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages.find("picture"), std::string::npos) << messages;
  EXPECT_EQ(drainKeys(), (std::vector<int>{'q', 27, 'w'}));
}

// A level key held in a race is given again at the looks for keys while it
// is held, so that it takes hold once the car may start; one let go, or one
// held while the window lost the keyboard, is not.
TEST_P(WindowShows, AHeldLevelKeyIsGivenAgainUntilItIsLetGo) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  heldKeysDuringRace(true);
  const auto waitARepeat = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(HELD_KEY_REPEAT_MS + 5));
    return kbhit() != 0 ? getch() : 0;
  };
  sendKey(SDLK_w);
  sendText("w");
  EXPECT_EQ(drainKeys(), (std::vector<int>{'w'}));
  EXPECT_EQ(waitARepeat(), 'W');
  EXPECT_EQ(waitARepeat(), 'W');
  sendKeyUp(SDLK_w);
  EXPECT_EQ(waitARepeat(), 0);
  sendKey(SDLK_e, KMOD_LCTRL);  // Ctrl+E is no level
  EXPECT_EQ(waitARepeat(), 5);
  sendKey(SDLK_p);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  windowHandleEvent(focus);
  EXPECT_EQ(waitARepeat(), 0);
  heldKeysDuringRace(false);
}

// A window closed while a key repeated (its release never came): the next
// window starts with no key held and takes the first text it is given (an
// input method's text comes without a key-down of its own).
TEST_P(WindowShows, ANewWindowHoldsNoKeyOfTheLastOne) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  sendKey(SDLK_q);
  sendRepeat(SDLK_q, "q");
  closegraph();
  keyQueueReset();
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  sendText("w");
  EXPECT_EQ(drainKeys(), (std::vector<int>{'w'}));
}

TEST_P(WindowShows, KbhitAndGetchReadTheWindowsEvents) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  EXPECT_FALSE(kbhit());
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", "L");
  ASSERT_EQ(SDL_PushEvent(&e), 1);  // as the window system would deliver it
  EXPECT_EQ(getch(), 'L');
}

// The game looks for keys every frame. With nobody at the keys and nothing
// on the display's connection the window leaves SDL's event pump out, but a
// key typed then must arrive at the next look, not at the pump's next round
// of its own. Those rounds are taken out here (none on a timer, none for a
// while after an event), so that only the look at the connection can bring
// the key in. On an X server of the test's own: other tests' windows would
// send this one events.
TEST_P(WindowShows, AKeyAfterAQuietSpellArrivesAtTheNextLook) {
  if (std::string(GetParam().videoDriver) != "x11") GTEST_SKIP() << "only an X connection is watched between rounds";
  if (!haveTool("xdotool")) GTEST_SKIP() << "no xdotool";
  const std::string xvfb = findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb";
  OwnXServer server;
  ASSERT_TRUE(server.start(xvfb));
  const std::string shared = std::getenv("DISPLAY");
  struct Restore {
    std::string display;
    ~Restore() {
      closegraph();  // while the test's server is still there
      setenv("DISPLAY", display.c_str(), 1);
    }
  } restore{shared};
  setenv("DISPLAY", server.display.c_str(), 1);
  windowSetPumpSpells(std::numeric_limits<uint64_t>::max(), 0);
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  const std::string window =
      "$(DISPLAY=" + server.display + " xdotool search --pid " + std::to_string(getpid()) + " | head -n 1)";
  // The new window's own events (mapping, exposure) come when the server
  // sends them: quiet is many looks in a row without a round. The deadline
  // only keeps a pump that never stops from hanging the test.
  int rounds = windowPumpRounds();
  const auto settleGuard = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (int quietLooks = 0; quietLooks < 100 && std::chrono::steady_clock::now() < settleGuard;) {
    EXPECT_FALSE(kbhit());
    quietLooks = windowPumpRounds() == rounds ? quietLooks + 1 : 0;
    rounds = windowPumpRounds();
    usleep(1000);
  }
  for (int look = 0; look < 1000; ++look) EXPECT_FALSE(kbhit());
  ASSERT_EQ(windowPumpRounds(), rounds) << "the pump ran while nothing came";
  ASSERT_EQ(std::system(("DISPLAY=" + server.display + " xdotool key --window " + window + " q").c_str()), 0);
  const auto hangGuard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool arrived = false;
  while (!(arrived = kbhit()) && std::chrono::steady_clock::now() < hangGuard) usleep(1000);
  EXPECT_TRUE(arrived) << "the key never came in: the look at the connection missed it";
  EXPECT_GT(windowPumpRounds(), rounds) << "no round of the pump took the key";
  EXPECT_EQ(drainKeys(), (std::vector<int>{'q'}));
}

// The window's title, where the game tells what the original's screen has
// no room for (the winner of a race): kept while no window is open, given
// to the next window, changed in the open one.
TEST_P(WindowShows, TheTitleReachesTheWindowOpenOrNot) {
  setWindowTitle("tavo - Bahn 1, Rennen 1 - Sieger: links (Spieler), 4.0 s vor rechts nach Runde 9");
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480)) << SDL_GetError();
  ASSERT_NE(windowHandle(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()),
               "tavo - Bahn 1, Rennen 1 - Sieger: links (Spieler), 4.0 s vor rechts nach Runde 9");
  setWindowTitle("tavo - Bahn 2, Rennen 2 - Sieger: rechts (Computer), 3 Runden vor links \xC3\xBC");
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()),
               "tavo - Bahn 2, Rennen 2 - Sieger: rechts (Computer), 3 Runden vor links \xC3\xBC");
  setWindowTitle("");
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()), "tavo") << "an empty title shows the program's name";
}

// Pause pauses the program: no key for it, the title says so, Pause again
// goes on. Space stays a key (the builder types blanks). Closing the paused
// window ends the pause and the input.
TEST_P(WindowShows, ThePauseKeyHoldsTheProgramAndClosingEndsThePause) {
  setWindowTitle("");
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  sendKey(SDLK_PAUSE);
  EXPECT_TRUE(pauseRunning());
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()), "Pause - tavo");
  sendKey(SDLK_PAUSE);
  EXPECT_FALSE(pauseRunning());
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()), "tavo");
  sendKey(SDLK_SPACE);
  sendText(" ");
  EXPECT_FALSE(pauseRunning());
  EXPECT_EQ(drainKeys(), (std::vector<int>{' '}));
  sendKey(SDLK_PAUSE);
  ASSERT_TRUE(pauseRunning());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  presentFrame();  // waits in the pause until the window is closed
  EXPECT_TRUE(windowClosedByUser());
  EXPECT_FALSE(pauseRunning());
  EXPECT_EQ(getch(), 27);
}

TEST_P(WindowShows, ClosingTheWindowQuitsLikeEscAndEndsTheInput) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  windowHandleEvent(e);
  EXPECT_TRUE(windowClosedByUser());
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), KEY_INPUT_CLOSED);  // never waits
  EXPECT_TRUE(kbhit());
  presentFrame();  // harmless after the close
}

TEST_P(WindowShows, F12SavesANumberedPictureInTheWorkingDirectory) {
  ASSERT_TRUE(open(DRIVER_CGA, MODE_CGA_640x200));
  const fs::path dir = fs::path(TAVO_BINARY_DIR) / "window_test_pictures" / GetParam().name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  testing::internal::CaptureStderr();
  sendKey(SDLK_F12);
  sendKey(SDLK_F12);
  const std::string messages = testing::internal::GetCapturedStderr();
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(dir / "tavo-0001.png"));
  EXPECT_TRUE(fs::exists(dir / "tavo-0002.png"));
  EXPECT_NE(messages.find("tavo-0002.png"), std::string::npos);
  // The player is told in the title, before what the game said there.
  EXPECT_EQ(windowTitleText(), "Bild gespeichert: ./tavo-0002.png - tavo");
  setWindowTitle("tavo - Bahn 1");
  EXPECT_EQ(windowTitleText(), "tavo - Bahn 1") << "the game's next title replaces the note";
  EXPECT_TRUE(drainKeys().empty()) << "F12 reached the program";
}

TEST_P(WindowShows, F12WhereNoFileCanBeMadeReportsAndGoesOn) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  // A working directory that has been removed: no file can be created in
  // it, whoever runs the test.
  const fs::path dir = fs::path(TAVO_BINARY_DIR) / "window_test_pictures" / (std::string(GetParam().name) + "-gone");
  fs::create_directories(dir);
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  fs::remove(dir);
  testing::internal::CaptureStderr();
  sendKey(SDLK_F12);
  const std::string messages = testing::internal::GetCapturedStderr();
  fs::current_path(before);
  EXPECT_NE(messages.find("cannot save a picture"), std::string::npos) << messages;
  EXPECT_EQ(windowTitleText().rfind("Bild nicht gespeichert: ", 0), 0u) << windowTitleText();
  EXPECT_TRUE(drainKeys().empty());
  presentFrame();
}

TEST_P(WindowShows, TheBellSoundsAToneWhileTheWindowIsOpen) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  const long before = windowBellTonesQueued();
  testing::internal::CaptureStdout();
  conPutc(7);
  conFlush();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "\a");                            // the bell character still goes out
  EXPECT_EQ(windowBellTonesQueued(), before + 1);  // and a tone goes to the sound device
  closegraph();
  testing::internal::CaptureStdout();
  conPutc(7);  // harmless once the window is gone
  conFlush();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(windowBellTonesQueued(), before + 1);
}

// What the window showed of lane 0's car, picture by picture.
std::vector<GlidePose> carPictures;
void notePicture(const GlidePose poses[2]) { carPictures.push_back(poses[0]); }

TEST_P(WindowShows, BetweenPacedRaceFramesTheCarsGlideAtTheDisplaysBeat) {
  ASSERT_TRUE(open(DRIVER_VGA, MODE_VGA_640x480));
  ASSERT_GT(windowDisplayRate(), 10) << "the screen's beat, or the common 60 Hz";
  carPictures.clear();
  setGlideListener(notePicture);
  setwritemode(WRITE_XOR);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  setcolor(14);
  // The race's frames at 5 a second, the car 30 pixels further each frame.
  setFrameRate(5);
  restartPacing();
  constexpr int FRAMES = 5;
  for (int frame = 0; frame < FRAMES; ++frame) {
    paceFrame();
    if (frame > 0) {
      line(100 + 30 * (frame - 1), 200, 110 + 30 * (frame - 1), 200);
      glideCarErased(0);
    }
    line(100 + 30 * frame, 200, 110 + 30 * frame, 200);
    glideCarDrawn(0, 100 + 30 * frame, 200, 110 + 30 * frame, 200);
    presentFrame();
  }
  setGlideListener(nullptr);
  setFrameRate(0);
  // Each picture shows the car at or after the one before, and never beyond
  // the race's latest pose; most lie between two race poses.
  int between = 0;
  for (size_t i = 1; i < carPictures.size(); ++i) {
    ASSERT_TRUE(carPictures[i].shown);
    EXPECT_GE(carPictures[i].x1, carPictures[i - 1].x1) << "picture " << i;
    EXPECT_LE(carPictures[i].x1, 100 + 30 * (FRAMES - 1));
    if ((carPictures[i].x1 - 100) % 30 != 0) ++between;
  }
  EXPECT_GE(between, FRAMES - 2) << "pictures in " << carPictures.size();
  // The framebuffer is the race's own: the car where the last frame put it.
  EXPECT_EQ(screenPixel(100 + 30 * (FRAMES - 1) + 5, 200), 14);
  EXPECT_EQ(screenPixel(100 + 30 * (FRAMES - 2) + 5, 200), 0);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WindowShows,
                         ::testing::Values(WindowCase{"Dummy", "dummy"}, WindowCase{"X11", "x11"}),
                         [](const auto& param) { return param.param.name; });

}  // namespace
