// The page reads its game controllers itself (web/tavo_gamepad.js, through
// the browser's Gamepad API) and types their keys as the keyboard does; the
// trigger's steps it asks from here, so that they have one home with the
// other pads (platform/pad_lanes.h).
#include <emscripten.h>

#include "platform/pad_lanes.h"

namespace {
constexpr long long TRIGGER_TRAVEL = 32767;  // fully pressed, as the lanes take it
}  // namespace

// The browser gives the trigger's travel from 0 to 1: here in millionths.
extern "C" EMSCRIPTEN_KEEPALIVE int tavoPadTriggerZone(int zone, int millionths) {
  const long long value = millionths * TRIGGER_TRAVEL / 1000000;
  return padTriggerZone(zone, static_cast<int>(value));
}
