#include "platform/gamepad.h"

#include <string>

#include "platform/sdl_library.h"
#include "support/key_codes.h"
#include "support/key_input.h"

namespace {

// Per lane: brake, slow, fast, and the one-player race on this lane.
constexpr int LANE_KEYS[PAD_COUNT][4] = {{'Q', 'W', 'E', 'L'}, {'I', 'O', 'P', 'R'}};

struct Pad {
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
  int zone = 0;         // of the right trigger
  int heldKey = 0;      // a slow or fast key being held, repeated; 0: none
  int heldButton = -1;  // the button holding it, -1: the trigger
  Uint64 nextRepeatMs = 0;
  bool driving = false;  // the last level the pad chose was slow or fast
};

struct Pads {
  bool open = false;
  Pad slot[PAD_COUNT];
};

Pads pads;

Pad* padOf(SDL_JoystickID id) {
  for (Pad& p : pads.slot)
    if (p.controller != nullptr && p.id == id) return &p;
  return nullptr;
}

int laneOf(const Pad& p) { return static_cast<int>(&p - pads.slot); }

void hold(Pad& p, int key, int button) {
  keyQueuePush(key);
  p.driving = true;
  p.heldKey = key;
  p.heldButton = button;
  p.nextRepeatMs = sdl.SDL_GetTicks64() + PAD_REPEAT_MS;
}

// Lets go of a held key; the car keeps its level, as with the keyboard.
void letGo(Pad& p) {
  p.heldKey = 0;
  p.heldButton = -1;
}

void added(int deviceIndex) {
  if (!sdl.SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = sdl.SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (padOf(id) != nullptr) return;
  for (Pad& p : pads.slot) {
    if (p.controller != nullptr) continue;
    p = Pad{};
    p.controller = sdl.SDL_GameControllerOpen(deviceIndex);
    if (p.controller == nullptr) return;
    p.id = sdl.SDL_JoystickInstanceID(sdl.SDL_GameControllerGetJoystick(p.controller));
    return;
  }
  // A third pad drives no lane.
}

void removed(SDL_JoystickID id) {
  Pad* p = padOf(id);
  if (p == nullptr) return;
  // A pad pulled out while it drove lets its car roll instead of racing on.
  // (SDL lets go of its buttons and axes first, so what was held is gone.)
  if (p->driving) keyQueuePush(LANE_KEYS[laneOf(*p)][0]);
  sdl.SDL_GameControllerClose(p->controller);
  *p = Pad{};
}

// The key a button of the pad on lane gives, or -1 for none.
int padKeyForButton(int lane, int button) {
  if (lane < 0 || lane >= PAD_COUNT) return -1;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_X: return LANE_KEYS[lane][0];
    case SDL_CONTROLLER_BUTTON_A: return LANE_KEYS[lane][1];
    case SDL_CONTROLLER_BUTTON_B: return LANE_KEYS[lane][2];
    case SDL_CONTROLLER_BUTTON_START: return LANE_KEYS[lane][3];
    case SDL_CONTROLLER_BUTTON_Y: return 'B';
    case SDL_CONTROLLER_BUTTON_BACK: return KEY_ESC;
    default: return -1;
  }
}

void button(SDL_JoystickID id, int which, bool down) {
  Pad* p = padOf(id);
  if (p == nullptr) return;
  const int lane = laneOf(*p);
  if (!down) {
    if (p->heldButton == which) letGo(*p);
    return;
  }
  const int key = padKeyForButton(lane, which);
  if (key < 0) return;
  if (key == LANE_KEYS[lane][1] || key == LANE_KEYS[lane][2]) {
    hold(*p, key, which);
    return;
  }
  if (key == LANE_KEYS[lane][0]) p->driving = false;
  keyQueuePush(key);
}

void trigger(SDL_JoystickID id, int value) {
  Pad* p = padOf(id);
  if (p == nullptr) return;
  const int zone = padTriggerZone(p->zone, value);
  if (zone == p->zone) return;
  p->zone = zone;
  const int lane = laneOf(*p);
  if (zone == 0) {
    if (p->heldButton < 0) letGo(*p);
    p->driving = false;
    keyQueuePush(LANE_KEYS[lane][0]);  // off
    return;
  }
  hold(*p, LANE_KEYS[lane][zone], -1);
}

}  // namespace

int padTriggerZone(int zone, int value) {
  const int edges[2] = {PAD_TRIGGER_SLOW, PAD_TRIGGER_FAST};
  // Up a zone only a margin past its lower edge, down only a margin below it.
  while (zone < 2 && value >= edges[zone] + PAD_TRIGGER_MARGIN) ++zone;
  while (zone > 0 && value < edges[zone - 1] - PAD_TRIGGER_MARGIN) --zone;
  return zone;
}

void gamepadsOpen() {
  if (pads.open) return;
  std::string noSdl;
  if (!loadSdl(noSdl)) return;  // the window opens with SDL; this only makes sure
  // Both players' pads count, whichever window has the focus.
  sdl.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (sdl.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads, the keyboard still plays
  pads.open = true;
}

void gamepadsClose() {
  if (!pads.open) return;
  for (Pad& p : pads.slot) {
    if (p.controller != nullptr) sdl.SDL_GameControllerClose(p.controller);
    p = Pad{};
  }
  sdl.SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  pads.open = false;
}

void gamepadHandleEvent(const SDL_Event& event) {
  if (!pads.open) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: added(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: removed(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN: button(event.cbutton.which, event.cbutton.button, true); break;
    case SDL_CONTROLLERBUTTONUP: button(event.cbutton.which, event.cbutton.button, false); break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) trigger(event.caxis.which, event.caxis.value);
      break;
    default: break;
  }
}

void gamepadsPoll(Uint64 nowMs) {
  for (Pad& p : pads.slot) {
    if (p.controller == nullptr || p.heldKey == 0 || nowMs < p.nextRepeatMs) continue;
    keyQueuePush(p.heldKey);
    p.nextRepeatMs = nowMs + PAD_REPEAT_MS;
  }
}

bool gamepadsConnected() {
  for (const Pad& p : pads.slot)
    if (p.controller != nullptr) return true;
  return false;
}
