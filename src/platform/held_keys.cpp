/*
 * Remembers which level keys are down and, during a race, feeds them to the key queue again.
 * Presses are noted outside a race too, so a key already held when one begins counts.
 */
#include "platform/held_keys.h"

#include "support/ascii.h"
#include "support/key_input.h"

namespace {

constexpr int LEVEL_KEYS[] = {'W', 'E', 'O', 'P'};
constexpr int KEY_COUNT = sizeof LEVEL_KEYS / sizeof LEVEL_KEYS[0];

struct HeldKeys {
  bool down[KEY_COUNT] = {};
  uint64_t lastRepeatMs = 0;
  bool racing = false;
};

HeldKeys held;

int indexOf(int character) {
  const int c = upperAscii(character);
  for (int i = 0; i < KEY_COUNT; ++i)
    if (LEVEL_KEYS[i] == c) return i;
  return -1;
}

}  // namespace

bool isHeldLevelKey(int character) { return indexOf(character) >= 0; }

void heldKeyDown(int character) {
  const int i = indexOf(character);
  if (i >= 0) held.down[i] = true;
}

void heldKeyUp(int character) {
  const int i = indexOf(character);
  if (i >= 0) held.down[i] = false;
}

void heldKeysForget() {
  // Letting go of the keys does not end the race, so this flag outlives the reset.
  const bool racing = held.racing;
  held = HeldKeys{};
  held.racing = racing;
}

void heldKeysDuringRace(bool racing) { held.racing = racing; }

void heldKeysRepeat(uint64_t nowMs) {
  // After a repeat at 1000 ms, a look at 1039 gives nothing and one at 1040 repeats.
  if (!held.racing || !keyQueueEmpty() || nowMs - held.lastRepeatMs < HELD_KEY_REPEAT_MS) return;
  bool any = false;
  for (int i = 0; i < KEY_COUNT; ++i) {
    if (!held.down[i]) continue;
    keyQueuePush(LEVEL_KEYS[i]);
    any = true;
  }
  if (any) held.lastRepeatMs = nowMs;
}
