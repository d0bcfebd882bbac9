// The Win32 window that shows the framebuffer as a 4:3 picture. The
// framebuffer's indices go to GDI as they are, in a DIB with the mode's 16
// colours as its palette, stretched nearest-pixel into the picture; only
// the rectangles that changed are invalidated and painted again. Its key
// messages become DOS key codes through the same table as everywhere.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/changed_bands.h"
#include "platform/dos_keys.h"
#include "platform/held_keys.h"
#include "platform/last_text_wait.h"
#include "platform/pause.h"
#include "platform/picture_box.h"
#include "platform/pictures_folder.h"
#include "platform/win_gamepad.h"
#include "platform/win_keys.h"
#include "platform/win_text.h"
#include "platform/window.h"
#include "platform/window_border_text.h"
#include "platform/window_picture.h"
#include "platform/window_title.h"
#include "raster/graphics_state.h"
#include "raster/palette.h"
#include "raster/screen.h"
#include "raster/text_screen.h"
#include "support/console_driver.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"tavo";
// Outside the race nobody calls presentFrame; a kbhit loop there still
// shows the screen this often.
constexpr DWORD IDLE_PRESENT_MS = 100;
constexpr DWORD KEY_WAIT_MS = 50;
constexpr double DEFAULT_DISPLAY_RATE = 60;

struct PaletteDib {
  BITMAPINFOHEADER header;
  RGBQUAD colours[16];
};

struct Win32Window {
  HWND window = nullptr;
  bool classRegistered = false;
  bool closedByUser = false;
  bool fullScreen = false;
  WINDOWPLACEMENT placement = {};  // where the window was before full screen
  int scale = 0;
  DWORD lastPresentMs = 0;
  PaletteDib dib = {};
  std::vector<uint8_t> shown;  // the indices the window shows now
};

Win32Window win;

RECT clientPicture() {
  RECT client = {};
  GetClientRect(win.window, &client);
  const PictureBox box = pictureBox(client.right, client.bottom, gfx.screen.width);
  return {box.x, box.y, box.x + box.width, box.y + box.height};
}

void preparePalette() {
  const Framebuffer& fb = gfx.screen;
  win.dib.header.biSize = sizeof(BITMAPINFOHEADER);
  win.dib.header.biWidth = fb.width;
  win.dib.header.biHeight = -fb.height;  // top row first
  win.dib.header.biPlanes = 1;
  win.dib.header.biBitCount = 8;
  win.dib.header.biCompression = BI_RGB;
  win.dib.header.biClrUsed = 16;
  for (int i = 0; i < 16; ++i) {
    const Rgb c = paletteColour(gfx.driver, i);
    win.dib.colours[i] = {c.b, c.g, c.r, 0};
  }
}

void paint() {
  PAINTSTRUCT paintInfo;
  HDC dc = BeginPaint(win.window, &paintInfo);
  const Framebuffer& fb = gfx.screen;
  RECT client = {};
  GetClientRect(win.window, &client);
  const RECT picture = clientPicture();
  // The borders black, the picture over them.
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT borders[4] = {{0, 0, client.right, picture.top},
                           {0, picture.bottom, client.right, client.bottom},
                           {0, picture.top, picture.left, picture.bottom},
                           {picture.right, picture.top, client.right, picture.bottom}};
  for (const RECT& r : borders) FillRect(dc, &r, black);
  // The title in the borders, unless only the picture is painted again
  // (a race frame's changed rectangles).
  const RECT& asked = paintInfo.rcPaint;
  const bool bordersAsked = asked.left < picture.left || asked.top < picture.top || asked.right > picture.right ||
                            asked.bottom > picture.bottom;
  if (bordersAsked) {
    HBRUSH grey = CreateSolidBrush(RGB(BORDER_TEXT_GREY, BORDER_TEXT_GREY, BORDER_TEXT_GREY));
    const BorderRect box = {picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top};
    for (const BorderRect& dot : borderTextDots(client.right, client.bottom, box, windowTitleText())) {
      const RECT r = {dot.x, dot.y, dot.x + dot.w, dot.y + dot.h};
      FillRect(dc, &r, grey);
    }
    DeleteObject(grey);
  }
  // DIB rows are padded to 4 bytes: mode widths (320, 640) already are.
  if (fb.width > 0 && fb.height > 0 && fb.width % 4 == 0) {
    preparePalette();
    SetStretchBltMode(dc, COLORONCOLOR);  // nearest pixel: sharp
    StretchDIBits(dc, picture.left, picture.top, picture.right - picture.left, picture.bottom - picture.top, 0, 0,
                  fb.width, fb.height, fb.pixels.data(), reinterpret_cast<const BITMAPINFO*>(&win.dib), DIB_RGB_COLORS,
                  SRCCOPY);
  }
  EndPaint(win.window, &paintInfo);
}

// The window rectangle that shows framebuffer pixels from (x, y), w x h.
RECT windowRectOf(const Band& band) {
  const Framebuffer& fb = gfx.screen;
  const RECT picture = clientPicture();
  const long pw = picture.right - picture.left;
  const long ph = picture.bottom - picture.top;
  // One pixel more on each side: the stretch rounds at the edges.
  return {static_cast<LONG>(picture.left + band.x * pw / fb.width - 1),
          static_cast<LONG>(picture.top + band.y * ph / fb.height - 1),
          static_cast<LONG>(picture.left + (band.x + band.w) * pw / fb.width + 1),
          static_cast<LONG>(picture.top + (band.y + band.h) * ph / fb.height + 1)};
}

// Shows what changed since the last time: only those rectangles are
// painted again; nothing changed, nothing is done.
void present() {
  win.lastPresentMs = GetTickCount();
  const Framebuffer& fb = gfx.screen;
  const DirtyBox box = takeDirtyBoxOnScreen(fb);
  if (win.shown.size() != fb.pixels.size()) {
    win.shown = fb.pixels;
    InvalidateRect(win.window, nullptr, FALSE);
  } else if (!dirtyBoxEmpty(box)) {
    Band bands[MAX_BANDS];
    const int count = changedBands(fb, box, win.shown, bands);
    for (int i = 0; i < count; ++i) {
      const RECT r = windowRectOf(bands[i]);
      InvalidateRect(win.window, &r, FALSE);
    }
  }
  UpdateWindow(win.window);
}

void closeByUser() {
  if (win.closedByUser) return;
  win.closedByUser = true;
  // As if the player had left from the menu: the program goes its normal
  // way to the report, and nothing waits for keys that cannot come.
  keyQueueEndByClosing();
  ShowWindow(win.window, SW_HIDE);
}

// Alt+Enter: the whole monitor without a frame, and back where it was.
void toggleFullScreen() {
  const LONG_PTR style = GetWindowLongPtrW(win.window, GWL_STYLE);
  if (!win.fullScreen) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    win.placement.length = sizeof win.placement;
    if (!GetWindowPlacement(win.window, &win.placement) ||
        !GetMonitorInfoW(MonitorFromWindow(win.window, MONITOR_DEFAULTTONEAREST), &monitor))
      return;
    SetWindowLongPtrW(win.window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
    const RECT& m = monitor.rcMonitor;
    SetWindowPos(win.window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    SetWindowLongPtrW(win.window, GWL_STYLE, style | WS_OVERLAPPEDWINDOW);
    SetWindowPlacement(win.window, &win.placement);
    SetWindowPos(win.window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  win.fullScreen = !win.fullScreen;
  InvalidateRect(win.window, nullptr, FALSE);
}

bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

int letterOf(WPARAM key) { return key >= 'A' && key <= 'Z' ? static_cast<int>('a' + (key - 'A')) : 0; }

// The wheel pages through what the text screen kept, three lines a notch;
// it did nothing on the original's screen, and it reaches no key wait.
void scrollTextScreen(WPARAM w) {
  if (textScreenWheel(GET_WHEEL_DELTA_WPARAM(w) / WHEEL_DELTA)) present();
}

void keyDown(WPARAM key, LPARAM flags) {
  // A held key is one press: its repeats do not reach the program.
  if ((flags & (1L << 30)) != 0) return;
  const bool alt = (flags & (1L << 29)) != 0;
  if (!alt && !held(VK_CONTROL)) heldKeyDown(letterOf(key));
  // F12 and Alt+Enter belong to the window, never to the program.
  if (key == VK_RETURN && alt) {
    toggleFullScreen();
    return;
  }
  if (key == VK_F12) {
    saveWindowPicture();
    return;
  }
  if (key == VK_PAUSE) {
    pauseToggle();
    return;
  }
  keyQueuePushDos(dosKeyFor(keyPressOfVirtualKey(static_cast<WORD>(key), held(VK_CONTROL), alt)));
}

void typed(WPARAM character, LPARAM flags) {
  if ((flags & (1L << 30)) != 0) return;  // a repeat
  const wchar_t text[2] = {static_cast<wchar_t>(character), L'\0'};
  for (int code : dosCodesForText(narrowed(text).c_str())) keyQueuePush(code);
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CLOSE: closeByUser(); return 0;
    case WM_PAINT: paint(); return 0;
    case WM_ERASEBKGND: return 1;  // paint covers every pixel
    case WM_SIZE: InvalidateRect(window, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: keyDown(w, l); return 0;  // F10 and Alt+key too, no menu
    case WM_KEYUP:
    case WM_SYSKEYUP: heldKeyUp(letterOf(w)); return 0;
    case WM_KILLFOCUS: heldKeysForget(); return 0;  // keys let go elsewhere send no key-up here
    case WM_MOUSEWHEEL: scrollTextScreen(w); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: typed(w, l); return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(l);
      limits->ptMinTrackSize = {320, 240};
      return 0;
    }
    default: return DefWindowProcW(window, message, w, l);
  }
}

void pumpMessages() {
  MSG message;
  while (win.window != nullptr && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void showIfDue(bool force) {
  if (win.window == nullptr || win.closedByUser) return;
  if (force || GetTickCount() - win.lastPresentMs >= IDLE_PRESENT_MS) present();
}

// The key source while the window is open: kbhit pumps the messages (and
// shows the screen when the race has not lately), getch waits for them
// without using the processor.
void windowKeyPoll(int mayWait) {
  if (win.window == nullptr) return;
  showIfDue(mayWait != 0);
  pumpMessages();
  heldKeysRepeat(GetTickCount64());
  winGamepadsPoll(GetTickCount64());
  while (mayWait != 0 && keyQueueEmpty() && !win.closedByUser && win.window != nullptr && endSignal() == 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, KEY_WAIT_MS, QS_ALLINPUT);
    pumpMessages();
  }
}

// The frame waits while the player has paused; the window is still redrawn
// and can be closed, which ends the pause.
void waitWhilePaused() {
  while (pauseRunning() && win.window != nullptr && !win.closedByUser && endSignal() == 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, KEY_WAIT_MS, QS_ALLINPUT);
    pumpMessages();
  }
  if (pauseRunning()) {
    pauseEnd();
    setWindowTitleNote("");
  }
}

void winWindowBell() { MessageBeep(MB_OK); }

int automaticScale() {
  RECT work = {};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return 1;
  const int usableW = work.right - work.left;
  const int usableH = work.bottom - work.top;
  const int fbw = gfx.screen.width;
  int scale = 1;
  // Leave room for the window's frame and the taskbar.
  while (fbw * (scale + 1) <= usableW * 9 / 10 && fbw * (scale + 1) * 3 / 4 <= usableH * 9 / 10) ++scale;
  return scale;
}

bool registerClass() {
  if (win.classRegistered) return true;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  windowClass.lpszClassName = WINDOW_CLASS;
  win.classRegistered = RegisterClassExW(&windowClass) != 0;
  return win.classRegistered;
}

// Started from Explorer, the console Windows opened for this program alone
// is not wanted once the window shows the run.
void letTheOwnConsoleGo() {
  DWORD processes[2];
  if (GetConsoleWindow() != nullptr && GetConsoleProcessList(processes, 2) == 1) FreeConsole();
}

}  // namespace

void screenSetScale(int scale) { win.scale = std::max(0, scale); }

bool windowAvailable() { return GetDesktopWindow() != nullptr; }

bool windowOpen(std::string& error) {
  if (!registerClass()) {
    error = "no window class";
    return false;
  }
  win.closedByUser = false;
  win.fullScreen = false;
  win.shown.clear();
  heldKeysForget();  // no key is held in a new window
  const int fbw = gfx.screen.width;
  const int scale = win.scale > 0 ? win.scale : automaticScale();
  RECT frame = {0, 0, fbw * scale, fbw * scale * 3 / 4};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  win.window = CreateWindowExW(0, WINDOW_CLASS, widened(windowTitleText()).c_str(), WS_OVERLAPPEDWINDOW, x, y, width,
                               height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (win.window == nullptr) {
    error = "no window";
    return false;
  }
  ShowWindow(win.window, SW_SHOW);
  SetForegroundWindow(win.window);
  setKeySource(windowKeyPoll);
  setBellHook(winWindowBell);
  present();
  // After the first picture: the player sees the window sooner.
  winGamepadsOpen();
  letTheOwnConsoleGo();
  return true;
}

void windowShowPicture() { showIfDue(true); }

// The frame waits here while the player has paused.
void windowTakeEvents() {
  pumpMessages();
  winGamepadsPoll(GetTickCount64());
  waitWhilePaused();
}

double windowDisplayRate() {
  if (win.window == nullptr) return 0;
  HDC dc = GetDC(win.window);
  const int rate = GetDeviceCaps(dc, VREFRESH);
  ReleaseDC(win.window, dc);
  return rate > 1 ? rate : DEFAULT_DISPLAY_RATE;  // 0 and 1 mean the hardware's default
}

void windowClose() {
  if (win.window == nullptr) return;
  setBellHook(nullptr);
  winGamepadsClose();
  setKeySource(nullptr);  // back to the console
  DestroyWindow(win.window);
  win.window = nullptr;
  pumpMessages();
}

void windowShowTitle(const std::string& utf8) {
  if (win.window == nullptr) return;
  SetWindowTextW(win.window, widened(utf8).c_str());
  // The borders show the title: painted again whole.
  RECT client = {};
  GetClientRect(win.window, &client);
  const RECT picture = clientPicture();
  if (picture.left > 0 || picture.top > 0 || picture.right < client.right || picture.bottom < client.bottom)
    InvalidateRect(win.window, nullptr, FALSE);
}
