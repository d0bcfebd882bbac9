// The page reads its game controllers itself (web/tavo_gamepad.js, through
// the browser's Gamepad API) and types their keys as the keyboard does;
// which key a button types and the trigger's steps it asks from here, so
// that they have one home with the other pads (platform/pad_lanes.h).
#include <emscripten.h>

#include "platform/pad_lanes.h"

namespace {

constexpr long long TRIGGER_TRAVEL = 32767;  // fully pressed, as the lanes take it

// The buttons of the browser's standard layout (w3.org/TR/gamepad,
// "standard" mapping), by the index the browser gives them.
PadButton padButtonOfStandard(int index) {
  switch (index) {
    case 0: return PadButton::A;
    case 1: return PadButton::B;
    case 2: return PadButton::X;
    case 3: return PadButton::Y;
    case 8: return PadButton::Back;
    case 9: return PadButton::Start;
    default: return PadButton::Other;
  }
}

}  // namespace

// The browser gives the trigger's travel from 0 to 1: here in millionths.
extern "C" EMSCRIPTEN_KEEPALIVE int tavoPadTriggerZone(int zone, int millionths) {
  const long long value = millionths * TRIGGER_TRAVEL / 1000000;
  return padTriggerZone(zone, static_cast<int>(value));
}

// The key (a DOS code: 'Q', 27 for Esc) the standard layout's button
// types on lane, or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int tavoPadButtonKey(int lane, int standardIndex) {
  return padButtonKey(lane, padButtonOfStandard(standardIndex));
}

// The key of lane's level: 0 off, 1 slow, 2 fast, as the trigger's zones.
extern "C" EMSCRIPTEN_KEEPALIVE int tavoPadLevelKey(int lane, int level) { return padLevelKey(lane, level); }
