#include "platform/win_gamepad.h"

#include <windows.h>
// After windows.h, which it needs.
#include <xinput.h>

#include <initializer_list>

#include "platform/pad_lanes.h"

namespace {

// Asking for a pad that is not there costs much more than reading one that
// is: the empty places are asked again only this often.
constexpr uint64_t ABSENT_PAD_LOOK_MS = 1000;
constexpr int NO_PAD = -1;

using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

struct ButtonOfPad {
  WORD mask;
  PadButton button;
};

constexpr ButtonOfPad BUTTONS[] = {
    {XINPUT_GAMEPAD_X, PadButton::X}, {XINPUT_GAMEPAD_A, PadButton::A},         {XINPUT_GAMEPAD_B, PadButton::B},
    {XINPUT_GAMEPAD_Y, PadButton::Y}, {XINPUT_GAMEPAD_START, PadButton::Start}, {XINPUT_GAMEPAD_BACK, PadButton::Back},
};

struct XInputPads {
  HMODULE library = nullptr;
  GetStateFn getState = nullptr;
  int userOfLane[PAD_COUNT] = {NO_PAD, NO_PAD};  // XInput's place (0 to 3) of each lane's pad
  WORD buttons[PAD_COUNT] = {};
  uint64_t nextAbsentLookMs = 0;
};

XInputPads xpads;

int laneOfUser(int user) {
  for (int lane = 0; lane < PAD_COUNT; ++lane)
    if (xpads.userOfLane[lane] == user) return lane;
  return NO_PAD;
}

void readLane(int lane, const XINPUT_STATE& state, uint64_t nowMs) {
  const WORD now = state.Gamepad.wButtons;
  const WORD changed = now ^ xpads.buttons[lane];
  xpads.buttons[lane] = now;
  for (const ButtonOfPad& b : BUTTONS)
    if ((changed & b.mask) != 0) padButton(lane, b.button, (now & b.mask) != 0, nowMs);
  // XInput's trigger goes to 255; the lanes' zones are set on 32767.
  padTrigger(lane, state.Gamepad.bRightTrigger * 32767 / 255, nowMs);
}

}  // namespace

void winGamepadsOpen() {
  if (xpads.library != nullptr) return;
  for (const wchar_t* name : {L"xinput1_4.dll", L"xinput9_1_0.dll", L"xinput1_3.dll"}) {
    xpads.library = LoadLibraryW(name);
    if (xpads.library != nullptr) break;
  }
  if (xpads.library == nullptr) return;  // no pads, the keyboard still plays
  xpads.getState =
      reinterpret_cast<GetStateFn>(reinterpret_cast<void (*)()>(GetProcAddress(xpads.library, "XInputGetState")));
  if (xpads.getState == nullptr) winGamepadsClose();
}

void winGamepadsClose() {
  if (xpads.library != nullptr) FreeLibrary(xpads.library);
  xpads = XInputPads{};
}

void winGamepadsPoll(uint64_t nowMs) {
  if (xpads.getState == nullptr) return;
  const bool lookForNew = nowMs >= xpads.nextAbsentLookMs;
  if (lookForNew) xpads.nextAbsentLookMs = nowMs + ABSENT_PAD_LOOK_MS;
  for (int user = 0; user < XUSER_MAX_COUNT; ++user) {
    int lane = laneOfUser(user);
    if (lane == NO_PAD && !lookForNew) continue;
    XINPUT_STATE state = {};
    if (xpads.getState(static_cast<DWORD>(user), &state) != ERROR_SUCCESS) {
      if (lane != NO_PAD) {
        padPulledOut(lane);
        xpads.userOfLane[lane] = NO_PAD;
        xpads.buttons[lane] = 0;
      }
      continue;
    }
    if (lane == NO_PAD) {
      lane = laneOfUser(NO_PAD);  // the first free lane; a third pad drives none
      if (lane == NO_PAD) continue;
      xpads.userOfLane[lane] = user;
      xpads.buttons[lane] = 0;
      padPluggedIn(lane);
    }
    readLane(lane, state, nowMs);
  }
  padsRepeat(nowMs);
}
