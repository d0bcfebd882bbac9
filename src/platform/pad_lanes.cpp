#include "platform/pad_lanes.h"

#include "support/key_codes.h"
#include "support/key_input.h"

namespace {

// Per lane: brake, slow, fast, and the one-player race on this lane.
constexpr int LANE_KEYS[PAD_COUNT][4] = {{'Q', 'W', 'E', 'L'}, {'I', 'O', 'P', 'R'}};
constexpr int HELD_BY_TRIGGER = -1;

struct PadLane {
  bool plugged = false;
  int zone = 0;                      // of the right trigger
  int heldKey = 0;                   // a slow or fast key being held, repeated; 0: none
  int heldButton = HELD_BY_TRIGGER;  // the button holding it
  uint64_t nextRepeatMs = 0;
  bool driving = false;  // the last level the pad chose was slow or fast
};

struct PadLanes {
  PadLane lane[PAD_COUNT];
};

PadLanes pads;

bool valid(int lane) { return lane >= 0 && lane < PAD_COUNT && pads.lane[lane].plugged; }

void hold(PadLane& p, int key, int button, uint64_t nowMs) {
  keyQueuePush(key);
  p.driving = true;
  p.heldKey = key;
  p.heldButton = button;
  p.nextRepeatMs = nowMs + PAD_REPEAT_MS;
}

// Lets go of a held key; the car keeps its level, as with the keyboard.
void letGo(PadLane& p) {
  p.heldKey = 0;
  p.heldButton = HELD_BY_TRIGGER;
}

}  // namespace

int padTriggerZone(int zone, int value) {
  const int edges[2] = {PAD_TRIGGER_SLOW, PAD_TRIGGER_FAST};
  // Up a zone only a margin past its lower edge, down only a margin below it.
  while (zone < 2 && value >= edges[zone] + PAD_TRIGGER_MARGIN) ++zone;
  while (zone > 0 && value < edges[zone - 1] - PAD_TRIGGER_MARGIN) --zone;
  return zone;
}

int padButtonKey(int lane, PadButton button) {
  if (lane < 0 || lane >= PAD_COUNT) return -1;
  switch (button) {
    case PadButton::X: return LANE_KEYS[lane][0];
    case PadButton::A: return LANE_KEYS[lane][1];
    case PadButton::B: return LANE_KEYS[lane][2];
    case PadButton::Start: return LANE_KEYS[lane][3];
    case PadButton::Y: return 'B';
    case PadButton::Back: return KEY_ESC;
    default: return -1;
  }
}

int padLevelKey(int lane, int level) {
  if (lane < 0 || lane >= PAD_COUNT || level < 0 || level > 2) return -1;
  return LANE_KEYS[lane][level];
}

void padPluggedIn(int lane) {
  if (lane < 0 || lane >= PAD_COUNT) return;
  pads.lane[lane] = PadLane{};
  pads.lane[lane].plugged = true;
}

void padPulledOut(int lane) {
  if (!valid(lane)) return;
  // A pad pulled out while it drove lets its car roll instead of racing on.
  if (pads.lane[lane].driving) keyQueuePush(LANE_KEYS[lane][0]);
  pads.lane[lane] = PadLane{};
}

void padButton(int lane, PadButton button, bool down, uint64_t nowMs) {
  if (!valid(lane)) return;
  PadLane& p = pads.lane[lane];
  const int which = static_cast<int>(button);
  if (!down) {
    if (p.heldButton == which) letGo(p);
    return;
  }
  const int key = padButtonKey(lane, button);
  if (key < 0) return;
  if (key == LANE_KEYS[lane][1] || key == LANE_KEYS[lane][2]) {
    hold(p, key, which, nowMs);
    return;
  }
  if (key == LANE_KEYS[lane][0]) p.driving = false;
  keyQueuePush(key);
}

void padTrigger(int lane, int value, uint64_t nowMs) {
  if (!valid(lane)) return;
  PadLane& p = pads.lane[lane];
  const int zone = padTriggerZone(p.zone, value);
  if (zone == p.zone) return;
  p.zone = zone;
  if (zone == 0) {
    if (p.heldButton == HELD_BY_TRIGGER) letGo(p);
    p.driving = false;
    keyQueuePush(LANE_KEYS[lane][0]);  // off
    return;
  }
  hold(p, LANE_KEYS[lane][zone], HELD_BY_TRIGGER, nowMs);
}

void padsRepeat(uint64_t nowMs) {
  for (PadLane& p : pads.lane) {
    if (!p.plugged || p.heldKey == 0 || nowMs < p.nextRepeatMs) continue;
    keyQueuePush(p.heldKey);
    p.nextRepeatMs = nowMs + PAD_REPEAT_MS;
  }
}
