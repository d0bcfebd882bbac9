// The console of the page: the text goes onto the emulated text screen on
// the canvas (and, as UTF-8, to the page for its tests), keys come from the
// page's keyboard events, the bell is a short Web Audio tone, and every wait
// (the track prompt, an error report, the race's frame pacing) yields to the
// browser through Asyncify, so that the program's loops stay as they are.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos_keys.h"
#include "platform/end_signals.h"
#include "platform/executable_path.h"
#include "platform/frame_pacer.h"
#include "platform/frame_sleep.h"
#include "platform/held_keys.h"
#include "platform/last_text_wait.h"
#include "platform/page_glue.h"
#include "platform/page_keys.h"
#include "platform/platform_doors.h"
#include "platform/wall_clock.h"
#include "platform/window.h"
#include "platform/window_text_console.h"
#include "raster/screen.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/cp437.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

constexpr double YIELD_AFTER_MS = 50;  // longest time without the browser's turn

struct PageConsole {
  double lastYieldMs = 0;
  bool released = false;
  bool textScreenAsked = false;
  std::string pending;  // UTF-8 text not yet handed to the page
};

PageConsole page;

// The bodies are JavaScript, which the formatter would break.
// clang-format off
// The glue's side of each call: Module.page is the object web/tavo_page.js
// (or the node check) passes when it creates the program.
EM_JS(void, jsWrite, (const char* text), { Module.page.write(UTF8ToString(text)); });
EM_JS(void, jsBell, (), { Module.page.bell(); });
// All text handed over so far is on the text screen now.
EM_JS(void, jsTextShown, (), { Module.page.textShown(); });
// Writes the next key's value into buffer and returns its modifiers (1 Ctrl,
// 2 Alt, 4 the key went up: "" for every key; 8 no key but the wheel, by
// the notches in buffer); -1 when no key waits, -2 when the page has let
// the run go.
EM_JS(int, jsNextKey, (char* buffer, int size), {
  const key = Module.page.nextKey();
  if (key === null) return -1;
  if (key === 'released') return -2;
  stringToUTF8(key.key, buffer, size);
  return (key.ctrl ? 1 : 0) | (key.alt ? 2 : 0) | (key.up ? 4 : 0) | (key.wheel ? 8 : 0);
});
// Whether the run waits at its last text for a key (the page's buttons and
// touch controls follow).
EM_JS(void, jsLastWait, (int waiting), { Module.page.lastWait(waiting !== 0); });
// Sleeps until the page has a key for this run or lets it go: a program
// waiting at the prompt costs nothing meanwhile.
EM_ASYNC_JS(void, jsWaitForKey, (), { await Module.page.keyArrives(); });
// Sleeps ms milliseconds, or less when a key waits for this run or the page
// lets it go.
EM_ASYNC_JS(void, jsSleepUntilKey, (double ms), { await Module.page.keyOrTimeout(ms); });
// clang-format on

void sleepMs(int ms) {
  emscripten_sleep(ms > 0 ? static_cast<unsigned>(ms) : 0);
  page.lastYieldMs = emscripten_get_now();
}

// The last clean-up before the text screen closes. A script's keys end the
// input when they run out; the visitor's keys page and end this wait, as
// they do after a run at the keyboard. After it the page keeps the last
// screen without the note, which asked for a key.
void pageWaitOverTheLastText() {
  if (page.released || !textScreenPresented()) return;
  keyQueueReset();
  jsLastWait(1);
  waitOverTheLastText();
  jsLastWait(0);
  textScreenSetNote(nullptr);
  textScreenShow();
}

// The page has no terminal: its text screen is shown on the canvas from the
// first text on (not for a headless run, which shows nothing), and the run
// ends waiting over its last text.
void useTextScreen() {
  if (page.textScreenAsked || screenIsHeadless()) return;
  page.textScreenAsked = true;
  std::string error;
  if (!textScreenOpenPresenter(error)) {
    std::fprintf(stderr, "tavo: no text screen: %s\n", error.c_str());
    return;
  }
  // Registered after the text screen's own clean-up, so it runs before the
  // text screen closes.
  registerCleanup(EXIT_CLOSE_DISPLAY, pageWaitOverTheLastText);
}

// Hands the text to the page and shows the text screen when it changed.
void flushText() {
  if (!page.pending.empty()) {
    jsWrite(page.pending.c_str());
    page.pending.clear();
  }
  if (gfx.open || !textScreenPresented()) return;  // shown when the graphics close
  textScreenShow();
  jsTextShown();
}

void writeConverted(const char* text, size_t length) {
  useTextScreen();
  textScreenWrite(text, length);
  char out[4];
  for (size_t i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) continue;  // the page's strings end at NUL
    const size_t n = cp437ToUtf8(byte, out);
    page.pending.append(out, n);
  }
}

// Takes the keys the page has collected and puts them into the key queue
// (F12 saves a picture instead). When the page has let this run go (a new
// file was loaded, the page is leaving), the input ends as when the window
// is closed: Esc for the race and the menu, then nothing more.
void pageTakeKeys() {
  if (page.released) return;
  char key[32];
  for (;;) {
    const int modifiers = jsNextKey(key, sizeof key);
    if (modifiers == -1) return;
    if (modifiers == -2) {
      page.released = true;
      keyQueueEndByClosing();
      return;
    }
    if ((modifiers & 8) != 0) {
      if (textScreenWheel(std::atoi(key))) textScreenShow();
      continue;
    }
    // A level key held through the wait for "FAHREN" takes hold after it.
    const bool oneByte = key[0] != '\0' && key[1] == '\0';
    if ((modifiers & 4) != 0) {
      if (key[0] == '\0')
        heldKeysForget();
      else if (oneByte)
        heldKeyUp(key[0]);
      continue;
    }
    if (oneByte && (modifiers & 3) == 0) heldKeyDown(key[0]);
    for (const DosKey& dos : dosKeysForPageKey(key, (modifiers & 1) != 0, (modifiers & 2) != 0)) {
      if (dos.extended && dos.code == KEY_F12) {  // F12 belongs to the page: a picture
        pageSavePicture();
        continue;
      }
      keyQueuePushDos(dos);
    }
  }
}

// Gives the browser its turn when the program has not yielded for a while,
// so that a loop that only asks kbhit cannot freeze the page.
void pageYieldIfDue() {
  if (emscripten_get_now() - page.lastYieldMs < YIELD_AFTER_MS) return;
  flushText();
  sleepMs(0);
}

// The page's keyboard is the terminal of this build: the key source that
// getch and kbhit use unless a script or a recording is installed.
// A frame that the pacer slept through takes none of the keys the page has
// (they came after its turn); the frame due after them does.
void pageKeyPoll(int mayWait) {
  flushText();
  if (mayWait != 0 || !pacerCatchingUp()) {
    pageTakeKeys();
    heldKeysRepeat(static_cast<uint64_t>(emscripten_get_now()));
  }
  while (mayWait != 0 && keyQueueEmpty() && !page.released) {
    jsWaitForKey();
    page.lastYieldMs = emscripten_get_now();
    pageTakeKeys();
  }
  pageYieldIfDue();
}

void pageClearScreen() {
  useTextScreen();
  textScreenClear();
  flushText();
}

void pageClearToEndOfLine() {
  useTextScreen();
  textScreenClearToEndOfLine();
  flushText();
}

void pageWriteErrorLine(const char* line, size_t length) {
  flushText();
  std::fwrite(line, 1, length, stderr);
}

// The page's text cannot fail to arrive, so there is no output error.
constexpr ConsoleDriver PAGE_CONSOLE = {
    .write = writeConverted,
    .clearScreen = pageClearScreen,
    .clearToEndOfLine = pageClearToEndOfLine,
    .writeErrorLine = pageWriteErrorLine,
    .flush = flushText,
    .outputError = nullptr,
    .ringBell = jsBell,
    .keys = pageKeyPoll,
    .clock = monotonicSeconds,
    .executablePath = systemExecutablePath,
};

}  // namespace

void installSystemConsole() { installConsole(&PAGE_CONSOLE); }

void sleepUntil(std::chrono::steady_clock::time_point due) {
  flushText();
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
  sleepMs(static_cast<int>(left.count()));
}

bool sleepWakesForKeys() { return true; }

std::chrono::steady_clock::time_point sleepUntilKeyOr(std::chrono::steady_clock::time_point due) {
  flushText();
  const std::chrono::duration<double, std::milli> left = due - std::chrono::steady_clock::now();
  if (left.count() > 0) jsSleepUntilKey(left.count());
  page.lastYieldMs = emscripten_get_now();
  return std::chrono::steady_clock::now();
}

// The page has no signals; leaving or reloading it ends the run with it.
void catchEndSignals() {}

// The page has no terminal: the whole run is on its text screen, which the
// console uses from its first text on. At the end it waits, as the window
// does, over the last text, which can be paged back to; a key or the
// page's Restart ends the wait, and the page keeps the last screen.
bool startedWithoutTerminal() { return true; }
bool displayPresent() { return windowAvailable(); }
bool beginWindowTextConsole(std::string&) {
  useTextScreen();
  return true;
}
