/*
 * Gives SDL controllers a lane and passes their buttons and right trigger on to the pad functions.
 * Device events fill and empty the slots, whose index is the lane; button and axis events carry an
 * instance id, which laneOf turns back into that lane. Events are ignored until gamepadsOpen has
 * succeeded, and gamepadsClose closes the controllers before it quits the subsystem.
 */
#include "platform/gamepad.h"

#include <string>

#include "platform/sdl_library.h"

namespace {

struct Pad {
  // Null marks the lane as free; a handle set here is owned until removed or gamepadsClose closes
  // it.
  SDL_GameController* controller = nullptr;
  SDL_JoystickID id = -1;
};

struct Pads {
  bool open = false;
  Pad slot[PAD_COUNT];
};

Pads pads;

// The lane of the open pad with this id, or -1.
int laneOf(SDL_JoystickID id) {
  for (int lane = 0; lane < PAD_COUNT; ++lane)
    if (pads.slot[lane].controller != nullptr && pads.slot[lane].id == id) return lane;
  return -1;
}

void added(int deviceIndex) {
  if (!sdl.SDL_IsGameController(deviceIndex)) return;
  // An added event carries a device index, which can shift as devices come and go; the instance id
  // stays with the pad while it is plugged in.
  const SDL_JoystickID id = sdl.SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad announced again keeps its lane instead of taking the second one too.
  if (laneOf(id) >= 0) return;
  for (int lane = 0; lane < PAD_COUNT; ++lane) {
    Pad& p = pads.slot[lane];
    if (p.controller != nullptr) continue;
    p = Pad{};
    p.controller = sdl.SDL_GameControllerOpen(deviceIndex);
    // The slot was reset just before, so a failed open leaves the lane free for the next pad.
    if (p.controller == nullptr) return;
    p.id = sdl.SDL_JoystickInstanceID(sdl.SDL_GameControllerGetJoystick(p.controller));
    padPluggedIn(lane);
    return;
  }
  // A third pad drives no lane.
}

void removed(SDL_JoystickID id) {
  const int lane = laneOf(id);
  if (lane < 0) return;
  // (SDL lets go of its buttons and axes first, so what was held is gone.)
  padPulledOut(lane);
  sdl.SDL_GameControllerClose(pads.slot[lane].controller);
  pads.slot[lane] = Pad{};
}

PadButton padButtonOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    default: return PadButton::Other;
  }
}

}  // namespace

void gamepadsOpen() {
  if (pads.open) return;
  std::string noSdl;
  if (!loadSdl(noSdl)) return;  // the window opens with SDL; this only makes sure
  // Both players' pads count, whichever window has the focus.
  sdl.SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (sdl.SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads, the keyboard still plays
  // Set only after the subsystem started, so that gamepadsClose quits it exactly once for each
  // successful start.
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
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // An id without a slot gives lane -1, which is passed on as it is.
      padButton(laneOf(event.cbutton.which), padButtonOf(event.cbutton.button), event.type == SDL_CONTROLLERBUTTONDOWN,
                sdl.SDL_GetTicks64());
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        padTrigger(laneOf(event.caxis.which), event.caxis.value, sdl.SDL_GetTicks64());
      break;
    default: break;
  }
}

void gamepadsPoll(Uint64 nowMs) { padsRepeat(nowMs); }

bool gamepadsConnected() {
  for (const Pad& p : pads.slot)
    if (p.controller != nullptr) return true;
  return false;
}
